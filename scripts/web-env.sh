# Sourced by the browser build's scripts: where its cache lives and how emscripten runs there.
#   ZOLBAR_WEB_CACHE   the cache folder (default ~/.cache/zolbar-web)
ZOLBAR_WEB_CACHE="${ZOLBAR_WEB_CACHE:-$HOME/.cache/zolbar-web}"
# Emscripten runs with a copy of Debian's configuration whose cache folder is writable (Debian's
# is frozen); scripts/web-deps.sh makes it.
export EM_CONFIG="$ZOLBAR_WEB_CACHE/emscripten/config"
export EM_CACHE="$ZOLBAR_WEB_CACHE/emscripten/cache"
# Emscripten's JavaScript tools need Debian's node modules (acorn), which a node from elsewhere
# does not look for.
case ":${NODE_PATH:-}:" in
  *:/usr/share/nodejs:*) ;;
  *) export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" ;;
esac
