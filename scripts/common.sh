# Shared by scripts/run and scripts/test: installs what is missing and builds.
set -euo pipefail

TOLVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$TOLVANE_ROOT/build}

# Installs the Debian packages given that are not installed yet.
install_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing Debian packages: ${missing[*]}" >&2
      echo "sudo is not installed: as root, run apt-get install ${missing[*]}" >&2
      echo "(or install sudo and add yourself to the sudo group), then run this again." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libpcre2-dev pkg-config libgl1-mesa-dev libgtest-dev ntfs-3g
                libblkid-dev exfat-fuse exfatprogs e2fsprogs
                fonts-dejavu-core desktop-file-utils appstream man-db)

# Configures and builds in $BUILD_DIR with the extra CMake arguments given.
build_tolvane() {
  cmake -S "$TOLVANE_ROOT" -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
