# What ./run, ./test and ./bench share. Sourced, with `root` set to the checkout.

# install_packages GROUP...: installs the packages of these groups that the machine lacks. Elsewhere than on
# Debian it installs nothing, and names the packages whose files it cannot find.
install_packages() {
    local groups wanted missing=() package probe as_root=() stamp=$root/build/packages-${*// /-}
    # Once every package is there, dpkg is not asked again until it installs or removes something, which its status
    # file shows: the query takes longer than the rest of ./run's checks.
    [[ -f $stamp && $stamp -nt /var/lib/dpkg/status && $stamp -nt $root/scripts/packages.txt ]] && return 0
    groups=$(IFS='|' && echo "$*")
    mapfile -t wanted < <(awk -v groups="^($groups)\$" '$1 ~ groups { print $2 " " $3 }' "$root/scripts/packages.txt")

    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        for package in "${wanted[@]}"; do
            probe=${package#* }
            has_probe "$probe" || missing+=("${package% *} (${probe/:/ })")
        done
        ((${#missing[@]})) || return 0
        echo "This is not Debian, so nothing is installed. Install your system's equivalents of these" \
            "Debian packages: ${missing[*]}" >&2
        return
    fi
    # One query for them all: a package that dpkg has never heard of is left out of its answer.
    local -A installed=()
    while read -r package status; do
        [[ $status == installed ]] && installed[$package]=1
    done < <(dpkg-query -W -f '${Package} ${db:Status-Status}\n' "${wanted[@]%% *}" 2>/dev/null || true)
    for package in "${wanted[@]%% *}"; do
        [[ -n ${installed[$package]:-} ]] || missing+=("$package")
    done
    if ((${#missing[@]} == 0)); then
        mkdir -p "$root/build" && touch "$stamp"
        return 0
    fi

    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "These packages are missing, and there is no sudo to install them with: ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2
}

# has_probe KIND:NAME: whether the machine has what a package of scripts/packages.txt gives.
has_probe() {
    local name=${1#*:} folder
    case ${1%%:*} in
    command) command -v "$name" >/dev/null ;;
    pkg-config) command -v pkg-config >/dev/null && pkg-config --exists "$name" ;;
    library) /sbin/ldconfig -p 2>/dev/null | grep -q "$name" ;;
    file) compgen -G "$name" >/dev/null ;;
    font) [[ -n $(find /usr/share/fonts /usr/local/share/fonts -name "$name" -print -quit 2>/dev/null) ]] ;;
    driver)
        for folder in /usr/lib/*/dri /usr/lib64/dri /usr/lib/dri; do
            [[ -e $folder/$name ]] && return 0
        done
        return 1
        ;;
    esac
}

# configure PRESET: writes the build files. It is quiet unless it fails. With CI=true a warning fails the build,
# and the folder keeps that: a later configure without CI leaves the setting, so ./run, ./test and CI never undo
# each other's and rebuild everything for it.
configure() {
    local output options=() folder=$root/build/$1
    [[ ${CI:-} == true ]] && options+=(-DCORVATH_WARNINGS_AS_ERRORS=ON)
    configured "$folder" && return 0
    output=$(cd "$root" && cmake --preset "$1" "${options[@]}" 2>&1) || { echo "$output" >&2 && exit 1; }
}

# configured FOLDER: whether the build files there are whole and can be left to Ninja, which writes them anew itself
# when a CMake file or a globbed folder changes. The presets and CI's setting are not among what it watches.
configured() {
    [[ -f $1/build.ninja && -f $1/CMakeCache.txt && ! $root/CMakePresets.json -nt $1/CMakeCache.txt ]] || return 1
    [[ ${CI:-} != true ]] || grep -qx 'CORVATH_WARNINGS_AS_ERRORS:BOOL=ON' "$1/CMakeCache.txt"
}

# build PRESET [TARGET...]: builds the targets, or everything. Standard output is left to what is run afterwards.
# Where nothing in the checkout has changed since these targets last built whole, Ninja is not asked: its check of
# every globbed folder and the reading of its graph take a quarter of a second.
build() {
    local preset=$1 stamp mark
    shift
    # Named for the list of targets, or for its check sum where the list is too long for a file's name. Only a long
    # list pays for the processes that the sum takes.
    local targets=${*:-all}
    targets=${targets// /+}
    ((${#targets} <= 100)) || targets=$(echo "$*" | cksum | cut -d' ' -f1)
    stamp=$root/build/$preset/CMakeFiles/built-$targets
    unchanged_since "$stamp" "$preset" && return 0
    # Marked a second before the build begins, so that a file changed while it runs is newer than the mark even where
    # the file system keeps whole seconds. Each build has its own mark, as two may run at once.
    mark=$stamp.$$
    touch -d "@$(($(date +%s) - 1))" "$mark"
    cmake --build "$root/build/$preset" --parallel "$(nproc)" ${1:+--target "$@"} >&2 || { rm -f "$mark" && return 1; }
    mv "$mark" "$stamp"
}

# unchanged_since STAMP PRESET: whether STAMP exists and neither a file or folder of the checkout (a new or removed
# file changes its folder's time) nor the preset's build files is newer. The build folders and Git's own are left out.
unchanged_since() {
    local folder=$root/build/$2
    [[ -f $1 && ! $folder/build.ninja -nt $1 && ! $folder/CMakeCache.txt -nt $1 ]] || return 1
    [[ -z $(find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o -newer "$1" -print -quit) ]]
}

# forget_builds PRESET: the next build of any targets asks Ninja, as after a change; for an output that has gone.
forget_builds() {
    rm -f "$root/build/$1/CMakeFiles/"built-*
}
