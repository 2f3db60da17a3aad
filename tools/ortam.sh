# Sourced by the other tools: puts the project's own Node.js (if kur.sh fetched one) first on
# PATH, and points node-gyp at the headers of the Node in use, so native modules are built
# against the runtime that will load them.
tsvdl_kok="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tsvdl_node_dizini="$tsvdl_kok/.arac/node"
if [[ -x "$tsvdl_node_dizini/bin/node" ]]; then
  case ":$PATH:" in
    *":$tsvdl_node_dizini/bin:"*) ;;
    *) export PATH="$tsvdl_node_dizini/bin:$PATH" ;;
  esac
fi

# Prefix of the Node on PATH (/usr for Debian's, .arac/node for ours), or nothing.
tsvdl_node_oneki() {
  local n
  n=$(command -v node 2>/dev/null) || return 1
  n=$(readlink -f "$n") || return 1
  dirname "$(dirname "$n")"
}

if tsvdl_onek=$(tsvdl_node_oneki) && [[ -f "$tsvdl_onek/include/node/common.gypi" ]]; then
  export npm_config_nodedir="$tsvdl_onek"
fi
unset tsvdl_onek

# A compile cache, when installed, serves every clone on this machine: paths below the clone's
# parent folder are made relative and the build folder is left out of the key, so a fresh clone
# (CI's) compiles only what differs from a clone built before it. The CMake settings that use it
# are in tsvdl_onbellek (empty without the cache). Every file is compiled with the precompiled
# JSON header, which the cache takes only when told that no source uses the time macros and that
# the header is given by -include (CMake's way): otherwise it compiles everything again.
tsvdl_onbellek=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$tsvdl_kok")}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  tsvdl_onbellek=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
