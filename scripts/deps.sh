# Installs the Debian packages the build and the tests need; skips what is installed.
# Sourced by scripts/run and scripts/test.
lumio_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-tools-dev qt6-webengine-dev libqt6sql6-sqlite
  libcurl4-openssl-dev libmicrohttpd-dev libopencc-dev opencc
  xvfb xauth fonts-noto-cjk libbenchmark-dev qt6-translations-l10n
  desktop-file-utils appstream curl file dpkg-dev
  libzstd-dev zstd
  unicode-data python3-jieba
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
