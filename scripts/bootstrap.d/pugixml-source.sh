# Debian's pugixml source package for the Windows build of korvo-host (third_party/, ignored).
exec "$(dirname "$0")/../fetch-pugixml-source"
