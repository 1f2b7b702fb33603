#!/usr/bin/env python3
"""Writes an asset package: a zip archive of the named files (relative to the working folder) at
its root. Pictures and sounds are stored as they are (PNG and Ogg are compressed already, and
deflate gains almost nothing on the synthesised WAV effects), so the game reads a picture's
header, a sound or a music stream straight from the archive instead of inflating it; everything
else is deflated.

    WritePackage.py OUTPUT.pak MEMBER...
"""
import os
import sys
import zipfile

STORED = ('.png', '.jpg', '.jpeg', '.ogg', '.opus', '.wav')


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    output, members = argv[0], argv[1:]
    with zipfile.ZipFile(output, 'w') as archive:
        for member in members:
            method = zipfile.ZIP_STORED if member.lower().endswith(STORED) else zipfile.ZIP_DEFLATED
            archive.write(member, os.path.basename(member), compress_type=method)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
