# Installs the Debian packages named in the arguments that are not installed yet: as root
# directly, otherwise through sudo. Sourced by the scripts in scripts/.
ensure_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local run_as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      run_as_root=(sudo)
    else
      echo "zarnovik: these Debian packages are missing: ${missing[*]}" >&2
      echo "zarnovik: install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
      exit 1
    fi
  fi
  echo "Installing ${missing[*]} ..." >&2
  export DEBIAN_FRONTEND=noninteractive
  "${run_as_root[@]}" apt-get update -qq >&2 || true
  if ! "${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2; then
    echo "zarnovik: could not install ${missing[*]} with apt-get." >&2
    exit 1
  fi
}

# What building the game needs.
BUILD_PACKAGES=(cmake g++ make libncurses-dev ncurses-base)
# What the tests need on top: the end-to-end tests read the game through a real terminal emulator;
# the package test makes the .deb (its icons drawn with node), works out its dependencies,
# formats its manual page, validates its menu entry and AppStream metainfo and checks the
# package against Debian's rules.
# The speech tests start a speech-dispatcher of their own, which loads the game's libspeechd.
TEST_PACKAGES=(libgtest-dev libgmock-dev libvterm-dev pkgconf ncurses-term dpkg-dev man-db groff-base lintian
  nodejs desktop-file-utils appstream speech-dispatcher)
# What scripts/bench needs on top of the build: Google Benchmark for the frame costs, a
# terminal emulator library for reading the game's screen in a pseudo-terminal, and
# speech-dispatcher for the time to a spoken sentence.
BENCH_PACKAGES=(libbenchmark-dev libvterm-dev pkgconf speech-dispatcher)
# What scripts/lint needs on top of the build: Debian's clang-format and clang-tidy 14, whose
# checks .clang-format and .clang-tidy are written for.
LINT_PACKAGES=(clang-format-14 clang-tidy-14)
# What the browser build needs (scripts/web): emscripten and node, CMake, and GoogleTest's
# sources, which the build compiles with emscripten for the unit tests, and terser, which
# minifies the page's script; the browser tests add the three engines (Chromium, Firefox ESR,
# and WebKitGTK behind its WebDriver, which needs an X display: xvfb-run), the monospace font
# the page draws in, and npm.
WEB_PACKAGES=(cmake make emscripten nodejs googletest node-terser)
WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver xvfb xauth fonts-dejavu-core)
# All that the browser tests, scripts/bench-web and scripts/web-screenshot drive the page with,
# from the repository's root: the packages above, npm (which comes with some node installs of
# their own, and those conflict with Debian's npm), and the pinned playwright-core (Chromium)
# and puppeteer-core (Firefox).
ensure_browser_tools() {
  ensure_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
  command -v npm >/dev/null 2>&1 || ensure_packages npm
  npm_ci_when_changed driver/web --no-audit --no-fund --loglevel=error
}
# npm ci in the folder, only when its lock file or the arguments changed since the last install
# there: a stamp in node_modules (which npm ci replaces whole) holds both.
npm_ci_when_changed() {
  local folder=$1
  shift
  local stamp="$folder/node_modules/.zarnovik-installed" wanted
  wanted="$(sha256sum <"$folder/package-lock.json" | cut -d ' ' -f 1) $*"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ] && return 0
  npm ci --prefix "$folder" "$@" >/dev/null && printf '%s\n' "$wanted" >"$stamp"
}
# Lighthouse, pinned in its own lock file (driver/web/audit), for scripts/audit-web alone.
ensure_audit_tools() {
  ensure_browser_tools
  npm_ci_when_changed driver/web/audit --no-audit --no-fund --loglevel=error
}
# What the Windows build needs (preset windows, scripts/test, scripts/bench-windows): mingw-w64's
# C++ compiler (both thread models; the build takes the win32 one), GoogleTest's sources to
# build with it, wine to run the tests, 64-bit only, and node, which draws the exe's icon with
# the page's icon painter. Its end-to-end tests also need the test packages above. The
# installer is made by wixl and read back by msitools' msiinfo.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 googletest wine wine64 nodejs wixl msitools)
# What scripts/fuzz needs on top of the build: clang, and its runtime with libFuzzer and the
# sanitizers.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
