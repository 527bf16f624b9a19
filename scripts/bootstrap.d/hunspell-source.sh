# Debian's hunspell source package for the Windows build of hunspelldll (third_party/, ignored).
exec "$(dirname "$0")/../fetch-hunspell-source"
