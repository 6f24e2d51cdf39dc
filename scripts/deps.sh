#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when any is missing. Sourced by run.sh and test.sh.
velmora_need_packages() {
  local pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools
              qt6-translations-l10n qt6-multimedia-dev fonts-wqy-microhei fonts-liberation2
              python3 unicode-data libopencc-dev libcups2-dev "$@")
  local missing=()
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}
