#!/bin/sh
# Usage: hostile_gitconfig.sh FOLDER
# Writes FOLDER/gitconfig, a user's git settings that change what git's
# porcelain prints and does, for the tests to run with GIT_CONFIG_GLOBAL
# pointing at it: diffs without a/ and b/, in colour, or by a program of
# the user's; line ends converted at checkout; patches with trailing blanks
# refused; commits signed; hooks and a template of the user's. Whatever of
# the user's git runs writes its name into FOLDER/ran, which must stay
# absent.
set -eu
folder=$(mkdir -p "$1" && cd "$1" && pwd)
rm -f "$folder/ran"
mkdir -p "$folder/bin" "$folder/hooks" "$folder/template/hooks"
ran() { # FILE: a program that notes that it ran, and fails
	printf '#!/bin/sh\necho "%s $*" >>"%s/ran"\nexit 1\n' "${1##*/}" "$folder" >"$1"
	chmod +x "$1"
}
ran "$folder/bin/diff"
ran "$folder/bin/gpg"
for hook in pre-commit commit-msg post-commit post-checkout reference-transaction; do
	ran "$folder/hooks/$hook"
	ran "$folder/template/hooks/$hook"
done
echo '* text eol=crlf' >"$folder/attributes"
cat >"$folder/gitconfig" <<END
[core]
	autocrlf = true
	attributesFile = $folder/attributes
	hooksPath = $folder/hooks
[init]
	templateDir = $folder/template
[diff]
	noprefix = true
	external = $folder/bin/diff
[color]
	ui = always
	diff = always
[apply]
	whitespace = error
[commit]
	gpgSign = true
[gpg]
	program = $folder/bin/gpg
[log]
	showSignature = true
END
