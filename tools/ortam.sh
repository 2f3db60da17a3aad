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
