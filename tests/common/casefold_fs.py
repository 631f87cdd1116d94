#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A pass-through file system that finds a name whatever its case, as FAT, exFAT, SMB
# shares and casefold directories do, for tests on a kernel that has none of them.
# A name keeps the case it was made with; inodes are the backing directory's.
#
#   casefold_fs.py [--fat] [--case-rename-ignored] BACKING MOUNTPOINT
#
# --fat: no hard links (EPERM) and no modes (chmod answers ENOSYS), as a FAT card.
# --case-rename-ignored: a rename that changes only the case of a name reports
# success and changes nothing, as some file systems do.
# Runs in the foreground until unmounted (fusermount3 -u MOUNTPOINT).

import argparse
import codecs
import errno
import os
import sys

try:
    import fusepy as fuse  # Debian's name for the module
except ImportError:
    import fuse


# Names are bytes: those that are not UTF-8 pass through as lone surrogates.
def _search(name):
    if name.replace('-', '_') == 'utf_8_surrogateescape':
        utf8 = codecs.lookup('utf-8')
        return codecs.CodecInfo(
            name=name,
            encode=lambda s, errors='strict': utf8.encode(s, 'surrogateescape'),
            decode=lambda b, errors='strict': utf8.decode(b, 'surrogateescape'))
    return None


codecs.register(_search)


def fold(name):
    return name.casefold()


class CaseFold(fuse.Operations):
    use_ns = True

    def __init__(self, backing, fat, case_rename_ignored, typed_listing):
        self.backing = os.path.realpath(backing)
        self.fat = fat
        self.case_rename_ignored = case_rename_ignored
        self.typed_listing = typed_listing

    # The backing entry of one name in the backing directory parent: the exact name
    # when it is there, else the one that equals it without regard to case.
    def _entry(self, parent, name):
        if os.path.lexists(os.path.join(parent, name)):
            return name
        folded = fold(name)
        try:
            for other in os.listdir(parent):
                if fold(other) == folded:
                    return other
        except OSError:
            pass
        return None

    # The backing path of a path of the mount; the last name keeps the case given
    # when nothing there has it yet.
    def _real(self, path):
        real = self.backing
        for name in [n for n in path.split('/') if n]:
            found = self._entry(real, name)
            real = os.path.join(real, found if found is not None else name)
        return real

    def _split(self, path):
        parent, name = os.path.split(path.rstrip('/'))
        return self._real(parent), name

    def getattr(self, path, fh=None):
        st = os.fstat(fh) if fh is not None else os.lstat(self._real(path))
        attrs = {key: getattr(st, key) for key in (
            'st_mode', 'st_nlink', 'st_uid', 'st_gid', 'st_size', 'st_ino', 'st_dev', 'st_blocks')}
        for key in ('st_atime', 'st_mtime', 'st_ctime'):
            attrs[key] = getattr(st, key + '_ns')
        return attrs

    def access(self, path, amode):
        if not os.access(self._real(path), amode):
            raise fuse.FuseOSError(errno.EACCES)

    def readdir(self, path, fh):
        names = os.listdir(self._real(path))
        if not self.typed_listing:
            return ['.', '..'] + names
        # As many FUSE file systems list: each entry's type, and no inode number of its
        # own (FUSE's "unknown"), although a look at the entry gives one.
        real = self._real(path)
        return ['.', '..'] + [
            (name, {'st_mode': os.lstat(os.path.join(real, name)).st_mode, 'st_ino': 0xffffffff}, 0)
            for name in names]

    def readlink(self, path):
        return os.readlink(self._real(path))

    def mknod(self, path, mode, dev):
        os.mknod(self._real(path), mode, dev)

    def mkdir(self, path, mode):
        os.mkdir(self._real(path), mode)

    def rmdir(self, path):
        os.rmdir(self._real(path))

    def unlink(self, path):
        os.unlink(self._real(path))

    def symlink(self, target, source):
        os.symlink(source, self._real(target))

    def link(self, target, source):
        if self.fat:
            raise fuse.FuseOSError(errno.EPERM)
        if os.path.lexists(self._real(target)):
            raise fuse.FuseOSError(errno.EEXIST)
        os.link(self._real(source), self._real(target))

    def rename(self, old, new):
        real_old = self._real(old)
        parent, name = self._split(new)
        existing = self._entry(parent, name)
        if existing is not None and os.path.join(parent, existing) == real_old:
            # The same entry under another case: only the case changes, if at all.
            if not self.case_rename_ignored and existing != name:
                os.rename(real_old, os.path.join(parent, name))
            return
        if existing is not None and existing != name:
            # The replaced entry's case goes with it: the new name is as given.
            os.rename(real_old, os.path.join(parent, existing))
            os.rename(os.path.join(parent, existing), os.path.join(parent, name))
            return
        os.rename(real_old, os.path.join(parent, name))

    def chmod(self, path, mode):
        if self.fat:
            raise fuse.FuseOSError(errno.ENOSYS)
        os.chmod(self._real(path), mode)

    def chown(self, path, uid, gid):
        if self.fat:
            raise fuse.FuseOSError(errno.EPERM)
        os.lchown(self._real(path), uid, gid)

    def truncate(self, path, length, fh=None):
        if fh is not None:
            os.ftruncate(fh, length)
        else:
            os.truncate(self._real(path), length)

    def utimens(self, path, times=None):
        os.utime(self._real(path), ns=times, follow_symlinks=False)

    def open(self, path, flags):
        return os.open(self._real(path), flags & ~(os.O_CREAT | os.O_EXCL))

    def create(self, path, mode, fi=None):
        return os.open(self._real(path), os.O_RDWR | os.O_CREAT | os.O_EXCL, mode)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def flush(self, path, fh):
        return 0

    def fsync(self, path, datasync, fh):
        os.fsync(fh)

    def release(self, path, fh):
        os.close(fh)

    def statfs(self, path):
        st = os.statvfs(self._real(path))
        return {key: getattr(st, key) for key in (
            'f_bavail', 'f_bfree', 'f_blocks', 'f_bsize', 'f_favail', 'f_ffree', 'f_files', 'f_flag',
            'f_frsize', 'f_namemax')}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--fat', action='store_true')
    parser.add_argument('--case-rename-ignored', action='store_true')
    parser.add_argument('--typed-listing', action='store_true')
    parser.add_argument('backing')
    parser.add_argument('mountpoint')
    args = parser.parse_args()
    # Every look-up reaches the file system: the kernel's caches are case-sensitive.
    # Unlinking an open file really removes it, so no hidden name is left behind.
    fuse.FUSE(CaseFold(args.backing, args.fat, args.case_rename_ignored, args.typed_listing), args.mountpoint,
              foreground=True, nothreads=True, use_ino=True, hard_remove=True,
              entry_timeout=0, negative_timeout=0, attr_timeout=0,
              fsname='casefold', encoding='utf-8-surrogateescape')
    return 0


if __name__ == '__main__':
    sys.exit(main())
