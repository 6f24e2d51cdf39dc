#!/usr/bin/env bash
# Set-up steps shared by run.sh and test.sh (sourced by both), each skipped
# when it is already done, so that a second start costs next to nothing.

# How long set-up waits, in seconds, while another program holds the
# package system (on a new desktop an automatic update often does right
# after the first start) before it gives up.
VELMORA_APT_LOCK_WAIT=300

# Updates the package lists (`$1`: "sudo" or nothing). apt-get does not wait
# for the lock of the lists as it does for dpkg's: while another program
# holds it, the update is tried again every few seconds, for as long as
# set-up waits for the package system.
velmora_apt_update() {
  local err waited=0
  err=$(mktemp)
  until ${1:-} apt-get -o DPkg::Lock::Timeout=$VELMORA_APT_LOCK_WAIT update -qq 2>"$err"; do
    if ! grep -q 'lists/lock' "$err" || [ $waited -ge $VELMORA_APT_LOCK_WAIT ]; then
      cat "$err" >&2
      rm -f "$err"
      return 1
    fi
    [ $waited -eq 0 ] && echo "Another program is updating the package lists; waiting for it (up to $((VELMORA_APT_LOCK_WAIT / 60)) minutes)..."
    sleep 5
    waited=$((waited + 5))
  done
  cat "$err" >&2
  rm -f "$err"
}

# Installs the Debian packages the build, the program and the tests need,
# when any is missing. A check that found them all leaves a stamp under
# build/ naming the packages; while that stamp names the same ones and is
# newer than dpkg's database (no package has been installed or removed
# since), the check is skipped, without starting any other program.
velmora_need_packages() {
  local pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools
              qt6-translations-l10n qt6-multimedia-dev fonts-wqy-microhei fonts-liberation2
              python3 unicode-data rime-data-pinyin-simp libopencc-dev libfontconfig-dev libcups2-dev
              fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai fonts-arphic-gbsn00lp
              fonts-arphic-gkai00mp fonts-wqy-zenhei "$@")
  local list stamp="build/.packages-${0##*/}" saved="" # one for each script that asks
  printf -v list '%s ' "${pkgs[@]}"
  if [ -f "$stamp" ]; then IFS= read -r saved <"$stamp" || true; fi
  if [ "$saved" = "$list" ] && [ "$stamp" -nt /var/lib/dpkg/status ]; then
    return 0
  fi
  local missing=()
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    velmora_apt_update $sudo
    # apt waits for dpkg's lock itself, without a word when this quiet.
    echo "(If another program is installing or updating packages, this waits for it, up to $((VELMORA_APT_LOCK_WAIT / 60)) minutes.)"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=$VELMORA_APT_LOCK_WAIT \
      install -y -qq --no-install-recommends "${missing[@]}"
  fi
  mkdir -p build && printf '%s\n' "$list" >"$stamp"
}

# Configures the build tree `$1` with CMake (Ninja), the remaining arguments
# passed on, unless the tree is configured with those arguments already.
# Once configured, the build re-runs CMake by itself whenever a CMakeLists.txt
# or another of its inputs changes.
velmora_configure() {
  local dir=$1
  shift
  local args="$*"
  local stamp="$dir/.velmora-configured" saved=""
  if [ -f "$stamp" ]; then IFS= read -r saved <"$stamp" || true; fi
  if [ -f "$dir/build.ninja" ] && [ -f "$stamp" ] && [ "$saved" = "$args" ]; then
    return 0
  fi
  echo "Configuring the build in $dir (CMake looks for the compiler and the libraries; the first time takes a minute)..."
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  printf '%s' "$args" >"$stamp"
}

# Builds the tree `$1` (configured by velmora_configure; the remaining
# arguments go to `cmake --build`) unless nothing the build reads has changed
# since the last build: then neither CMake nor ninja starts, which is most
# of what a second ./run.sh would cost. Up to date means: no file or folder
# of the checkout (outside build/ and .git) is newer than the last build's
# start (an added or removed file changes its folder, an edited
# CMakeLists.txt is a file like any other), the tree was not configured
# again, no package was installed or removed since, and nothing in the
# tree's program folder changed after that build ended (a file deleted
# there is laid again). Anything else builds as before, and ninja decides.
velmora_build() {
  local dir=$1
  shift
  local began="$dir/.velmora-build-began" ended="$dir/.velmora-build-ended"
  if [ -f "$began" ] && [ -f "$ended" ] && [ -d "$dir/program" ] &&
    [ ! "$dir/build.ninja" -nt "$ended" ] && [ ! "$dir/CMakeCache.txt" -nt "$ended" ] &&
    [ ! /var/lib/dpkg/status -nt "$began" ] &&
    [ -z "$(find . -path ./build -prune -o -path ./.git -prune -o -newer "$began" -print -quit)" ] &&
    [ -z "$(find "$dir/program" -newer "$ended" -print -quit)" ]; then
    return 0
  fi
  # The start is noted before the build runs, so that a file edited while
  # it runs counts as changed at the next start.
  touch "$began.next"
  rm -f "$ended"
  cmake --build "$dir" "$@"
  mv "$began.next" "$began"
  touch "$ended"
}
