# What makes a build cheaper without changing what it builds: a compiler cache when one is installed, a faster
# linker, and precompiled Qt headers shared by the libraries and the tests.

# A compiler cache makes a second build of the same sources (another CI run, another worktree) nearly free.
# Paths under the checkout are hashed relative to it (and the working directory not at all), so a clean clone in
# another folder still hits what an earlier clone compiled. The sloppiness lets it cache sources compiled with a
# precompiled header.
find_program(LUMIO_CCACHE ccache)
if(LUMIO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${LUMIO_CCACHE})
endif()

# Every test links the whole static core; lld links those forty programs several times faster than ld.bfd.
find_program(LUMIO_LLD ld.lld)
if(LUMIO_LLD)
  add_link_options(-fuse-ld=lld)
endif()

option(LUMIO_PCH "Precompile the Qt headers" OFF)
set(lumio_pch_core <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument>
    <QJsonObject> <QList> <QObject> <QRegularExpression> <QString> <QStringList> <optional> <vector>)
set(lumio_pch_gui ${lumio_pch_core} <QAction> <QApplication> <QCheckBox> <QComboBox> <QHBoxLayout> <QLabel>
    <QLineEdit> <QPlainTextEdit> <QProgressBar> <QPushButton> <QTabWidget> <QTableView> <QTimer> <QVBoxLayout>
    <QWidget>)

# `kind` core or gui: the library precompiles its header set, other targets reuse it.
function(lumio_precompile target kind)
  if(NOT LUMIO_PCH)
    return()
  endif()
  if(target STREQUAL "lumio_${kind}")
    target_precompile_headers(${target} PRIVATE ${lumio_pch_${kind}})
  else()
    target_precompile_headers(${target} REUSE_FROM lumio_${kind})
  endif()
endfunction()
