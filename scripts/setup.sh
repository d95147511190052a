# Shared by scripts/run, scripts/test and bench/setup: installs what a fresh Debian 12
# machine lacks and configures and builds one build tree.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
  g++ clang libclang-rt-dev cmake ninja-build pkg-config ccache lld
  qt6-base-dev zlib1g-dev libdeflate-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev
  hershey-fonts-data fonts-dejavu-core fonts-liberation2 fonts-droid-fallback
  libgtest-dev libgmock-dev libbenchmark-dev
  locales
  python3-ezdxf qpdf ghostscript librsvg2-bin libxml2-utils hp2xx imagemagick
  # A virtual X server and what the xcb platform needs: the bar's keys are
  # tried there as well.
  xvfb libxcb-cursor0 libxkbcommon-x11-0
)

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages PACKAGE...: installs those of them that are missing.
install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

install_missing() {
  install_packages "${PACKAGES[@]}"
  # The number tests run once more under a comma-decimal locale.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    as_root sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    as_root locale-gen >/dev/null
  fi
}

# Compilations are cached across clones: paths under the checkout are taken
# relative to it and the working directory stays out of the key, so a fresh
# clone in another folder finds what an earlier build left.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}

# Told once, before a new build tree compiles the whole program, from what
# one core spent a source file on two cores: six seconds alone, in unity
# batches about 1.2 for the sanitizer tree and one for the optimised
# program; shared by the jobs the build runs at once.
first_build_notice() {
  local units jobs minutes tenths=10 skip=(-path "$ROOT/build" -o -path "$ROOT/bench" -o -path "$ROOT/fuzz")
  case " $* " in *" -DKOVRA_TESTS=OFF "*) skip+=(-o -path "$ROOT/tests") ;; esac
  case " $* " in *" -DKOVRA_UNITY=OFF "*) tenths=60 ;; esac
  case " $* " in *" -DKOVRA_SANITIZE=ON "*) [ "$tenths" = 10 ] && tenths=12 ;; esac
  units=$(find "$ROOT" \( "${skip[@]}" \) -prune -o -name '*.cpp' -print | wc -l)
  jobs=${KOVRA_JOBS:-$(nproc)}
  minutes=$(( (units * tenths / 10 / jobs + 59) / 60 ))
  echo "The first build compiles the whole program ($units source files): about $minutes minutes on $jobs cores, less where the compiler cache already holds them. Later builds compile only what changed."
}

# build DIR [cmake options...]: configures once, then builds incrementally.
# A tree configured by another compiler than the one CXX names (an older
# checkout's) is made again rather than built with a mix of the two.
build() {
  local dir="$1"; shift
  local compiler
  compiler=$(command -v "${CXX:-c++}")
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_CXX_COMPILER:FILEPATH=$compiler" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  if [ ! -f "$dir/build.ninja" ]; then
    first_build_notice "$@"
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" -j "${KOVRA_JOBS:-$(nproc)}"
}
