# Installs the Debian packages the project needs, only those that are missing.
# Sourced by the scripts in scripts/.

ZEL_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev libgtest-dev
              fonts-dejavu-core iproute2 python3-jsonschema poppler-utils libudev-dev
              libpcap-dev tshark ser2net tidy ccache libsqlite3-dev libtelnet-dev
              libxlsxwriter-dev libreoffice-calc-nogui)

# What scripts/package needs to make the Debian packages (dpkg-shlibdeps, icons, compressed
# pages) and to check them (scripts/test runs that check too).
ZEL_PACKAGE_TOOLS=(dpkg-dev librsvg2-bin gzip file lintian desktop-file-utils appstream man-db
                   groff-base)

zel_install_deps() {
    local missing=() extra=("$@")
    for p in "${ZEL_PACKAGES[@]}" "${extra[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    # tshark asks whether non-root users may capture; the tests only read files.
    echo "wireshark-common wireshark-common/install-setuid boolean false" |
        "${sudo[@]}" debconf-set-selections
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}
