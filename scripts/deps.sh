# Installs the Debian packages the build and the tests need; skips what is installed.
# Sourced by scripts/run and scripts/test.
lumio_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-tools-dev qt6-webengine-dev libqt6sql6-sqlite
  libcurl4-openssl-dev libmicrohttpd-dev libopencc-dev opencc
  xvfb xauth fonts-noto-cjk libbenchmark-dev qt6-translations-l10n
  desktop-file-utils appstream curl file dpkg-dev
  libzstd-dev zstd systemd lintian libsqlite3-dev
  clang libclang-rt-14-dev lld ccache
  libespeak-ng-dev espeak-ng-data qt6-multimedia-dev
  unicode-data python3-jieba man-db
)

lumio_install_deps() {
  local missing=()
  for p in "${lumio_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The two build trees. build/full (RelWithDebInfo) is what the tests check and what scripts/run starts;
# build/sanitize (clang, -O1, assertions, ASan + UBSan, GUI off) runs the sanitized tests and holds the fuzz targets.
lumio_configure_full() {
  cmake -S . -B build/full -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}
lumio_configure_sanitize() {
  cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_CXX_COMPILER=clang++ -DLUMIO_FUZZ=ON -DLUMIO_SANITIZE=ON >/dev/null
}
# Builds a tree and fails on any compiler warning. The compile flags stay those of a plain build (no -Werror), so the
# compiler cache still serves them; ccache replays a cached object's warnings, so none hides in the cache.
lumio_build() {
  local dir=$1; shift
  local log
  log=$(mktemp)
  if ! cmake --build "$dir" -j "$(nproc)" "$@" 2>&1 | tee "$log"; then rm -f "$log"; return 1; fi
  if grep -E '(: warning: |^warning: )' "$log" >/dev/null; then
    echo "Compiler warnings (they fail the build):" >&2
    grep -E '(: warning: |^warning: )' "$log" >&2
    rm -f "$log"; return 1
  fi
  rm -f "$log"
}
