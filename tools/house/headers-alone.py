#!/usr/bin/env python3
"""Compiles every header of src/ on its own (a translation unit that includes only it), syntax
only, no code and no linking, in parallel. Prints each header that does not compile alone and
exits 1 if there is one.

The flags are those the build uses for the header's own folder (a .cpp beside it in
compile_commands.json), else those of the game's main.cpp.
Usage: tools/house/headers-alone.py BUILD_DIR [-j N] [HEADER...]
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

DROP_WITH_VALUE = {'-o', '-c', '-MT', '-MF', '-MQ'}
DROP = {'-MD', '-MMD'}


def flags_of(command):
    words, out, skip = shlex.split(command), [], False
    for w in words:
        if skip:
            skip = False
        elif w in DROP_WITH_VALUE:
            skip = True
        elif w not in DROP:
            out.append(w)
    return out


def main():
    argv = sys.argv[1:]
    if not argv:
        print(__doc__)
        return 2
    build, jobs, headers = argv.pop(0), os.cpu_count() or 2, []
    while argv:
        a = argv.pop(0)
        if a == '-j':
            jobs = int(argv.pop(0))
        else:
            headers.append(os.path.abspath(a))
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    src = os.path.join(root, 'src')
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        entries = json.load(f)
    by_folder, fallback = {}, None
    for e in entries:
        path = os.path.normpath(os.path.join(e['directory'], e['file']))
        if not path.startswith(src + os.sep):
            continue
        flags = (e['directory'], flags_of(e['command']))
        by_folder.setdefault(os.path.dirname(path), flags)
        if path == os.path.join(src, 'main.cpp'):
            fallback = flags
    if not headers:
        for dirpath, _, files in os.walk(src):
            headers += [os.path.join(dirpath, n) for n in files if n.endswith('.h')]
    headers.sort()

    def check(header):
        directory, flags = by_folder.get(os.path.dirname(header), fallback)
        include = os.path.relpath(header, src)
        run = subprocess.run(flags + ['-fsyntax-only', '-x', 'c++', '-'], cwd=directory,
                             input=f'#include "{include}"\n', capture_output=True, text=True)
        return include, run.returncode, run.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for include, code, errors in pool.map(check, headers):
            if code != 0:
                failed += 1
                print(f'{include} does not compile alone:\n{errors}')
    print(f'{len(headers) - failed} of {len(headers)} headers compile alone')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
