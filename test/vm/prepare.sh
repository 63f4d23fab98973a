#!/bin/sh
# Usage: prepare.sh [FOLDER]
# Makes the virtual machine in which run.sh runs a 32-bit program where the
# kernel runs no 32-bit code itself: Debian's kernel, and an initramfs of
# busybox, the modules for virtio, 9p and overlays that the kernel does not
# have built in, with what they need, and init.sh. Both come from Debian's
# packages (linux-image-amd64, busybox-static; Debian 12's or 13's) and go into
# FOLDER, by default vm in det4's cache (~/.cache/det4, as
# test/cache-folder.sh prints it). Needs apt's package lists (apt-get
# update); run.sh needs qemu-system-x86.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
folder=${1:-$(sh "$here/../cache-folder.sh")/vm}
kernel=$(apt-cache depends linux-image-amd64 | sed -n 's/^ *Depends: \(linux-image-.*-amd64\)$/\1/p' | head -1)
[ -n "$kernel" ] || { echo "no kernel package found; apt-get update first" >&2; exit 1; }
made="$kernel $(cat "$0" "$here/init.sh" | cksum)"
if [ "$(cat "$folder/made" 2>/dev/null)" = "$made" ]; then
	echo "$folder: $kernel, made already"
	exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get -qq -o APT::Sandbox::User="$(id -un)" download "$kernel" busybox-static)
dpkg-deb -x "$work/$kernel"_*.deb "$work/kernel"
dpkg-deb -x "$work"/busybox-static_*.deb "$work/busybox"
image=$work/initramfs
mkdir -p "$image/bin" "$image/modules"
# Debian 12 has busybox in bin/ and the modules in lib/modules/, as .ko;
# Debian 13 in usr/bin/ and usr/lib/modules/, as .ko.xz.
busybox='' modules=''
for file in "$work"/busybox/bin/busybox "$work"/busybox/usr/bin/busybox; do
	[ ! -f "$file" ] || busybox=$file
done
for file in "$work"/kernel/lib/modules/* "$work"/kernel/usr/lib/modules/*; do
	[ ! -d "$file/kernel" ] || modules=$file
done
if [ -z "$busybox" ] || [ -z "$modules" ]; then
	echo "no busybox in busybox-static, or no modules in $kernel" >&2
	exit 1
fi
cp "$busybox" "$image/bin/busybox"
cp "$here/init.sh" "$image/init"
chmod 755 "$image/init"
# The modules that init.sh loads, each after those it needs, as each one's
# own "depends=" names them (the package has no modules.dep, which depmod
# makes as it installs): virtio's PCI transport, 9p over virtio, and
# overlays. One that the kernel has built in (Debian 13's virtio) is not
# there to load; fscache is a module of its own in Debian 12's kernel, and
# part of netfs in Debian 13's.
order=''
add() { # MODULE
	case " $order " in
	*" $1 "*) return ;;
	esac
	file=$(find "$modules/kernel" -name "$1.ko" -o -name "$1.ko.xz" | head -1)
	if [ -z "$file" ]; then
		grep -Eq "/$1\.ko\$" "$modules/modules.builtin" || { echo "$kernel has no module $1" >&2; exit 1; }
		return
	fi
	case $file in
	*.xz) "$busybox" unxz -c "$file" >"$image/modules/$1.ko" ;;
	*) cp "$file" "$image/modules/$1.ko" ;;
	esac
	for need in $(tr '\0' '\n' <"$image/modules/$1.ko" | sed -n 's/^depends=//p' | tr , ' '); do
		add "$need"
	done
	order="$order $1"
}
for module in virtio_pci 9pnet_virtio 9p overlay; do
	add "$module"
done
echo "${order# }" >"$image/modules/order"
(cd "$image" && find . | "$busybox" cpio -o -H newc -R 0:0) 2>/dev/null | gzip -9 >"$work/initramfs.gz"

mkdir -p "$folder"
mv "$work/initramfs.gz" "$folder/"
mv "$work"/kernel/boot/vmlinuz-* "$folder/vmlinuz"
echo "$made" >"$folder/made"
echo "$folder: $kernel, made"
