# Sourced by run.sh and test.sh, from the root of the repository.

# install_missing_packages [PRESET]: those of cmake/packages.txt, and of cmake/packages-PRESET.txt where there is one.
install_missing_packages() {
  local package missing=() as_root=() lists=(cmake/packages.txt)
  [ -z "${1:-}" ] || [ ! -f "cmake/packages-$1.txt" ] || lists+=("cmake/packages-$1.txt")
  for package in $(grep -hv '^#' "${lists[@]}"); do
    dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "==> Installing ${missing[*]}"
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  local architecture
  for architecture in $(printf '%s\n' "${missing[@]}" | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u); do
    dpkg --print-foreign-architectures | grep -qx "$architecture" || "${as_root[@]}" dpkg --add-architecture "$architecture"
  done
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Lets the kernel start 64-bit ARM programs through the emulator, as the tests start the client and its server.
enable_arm64_emulation() {
  local register=/proc/sys/fs/binfmt_misc as_root=()
  [ -e "$register/qemu-aarch64" ] && return
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  [ -e "$register/register" ] || "${as_root[@]}" mount -t binfmt_misc binfmt_misc "$register"
  "${as_root[@]}" sh -c "cat /usr/lib/binfmt.d/qemu-aarch64.conf > $register/register"
}

# fetch_source PACKAGE FOLDER: Debian's source of PACKAGE, unpacked with Debian's patches into FOLDER, once. The
# package sources get their source twins where they have none.
fetch_source() {
  local package=$1 folder=$2 as_root=() download
  [ -f "$folder/debian/changelog" ] && return
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  download=$(mktemp -d)
  if ! (cd "$download" && apt-get source --download-only "$package" >/dev/null 2>&1); then
    echo "==> Adding the source twins of the package sources"
    local list=/etc/apt/sources.list.d
    for file in "$list"/*.sources; do
      [ -e "$file" ] && ! grep -q '^Types:.*deb-src' "$file" || continue
      sed 's/^Types: deb$/Types: deb-src/' "$file" | "${as_root[@]}" tee "$list/source-$(basename "$file")" >/dev/null
    done
    [ ! -f /etc/apt/sources.list ] || grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee "$list/source-twins.list" >/dev/null
    "${as_root[@]}" apt-get update
    (cd "$download" && apt-get source --download-only "$package" >/dev/null)
  fi
  echo "==> Unpacking the source of $package"
  rm -rf "$folder"
  mkdir -p "$(dirname "$folder")"
  dpkg-source --no-check -x "$download"/*.dsc "$folder" >/dev/null
  rm -rf "$download"
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  echo "==> Building ($preset)"
  cmake --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build --preset "$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${1:+--target "$@"}
}
