#!/usr/bin/env python3
"""Moves component registrations to the typed form, whose base class the compiler checks:

    Register<T>("Name", "Base", {...})  ->  Register<T, Base>("Name", {...})
    Register<T>("Name")                 ->  Register<T, Component>("Name")

The base's C++ class is found from the registrations themselves (Register<UiImage>("Image")
makes "Image" the class UiImage). Rewrites the files given, else every .cpp/.h of src/ and
tests/; a call it cannot read is left as it is and named. Safe to run twice.
Usage: tools/house/typed-registrations.py [FILE...]
"""
import os
import re
import subprocess
import sys

CALL = re.compile(r'Register<(\w+)>\(\s*"([^"]*)"(\s*,\s*"([^"]*)")?(\s*[,)])')
ANY = re.compile(r'Register<(\w+)(?:,\s*\w+)?>\(\s*"([^"]*)"')


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    os.chdir(root)
    every = [f for f in subprocess.run(['git', 'ls-files', 'src', 'tests'], capture_output=True,
                                       text=True).stdout.split() if f.endswith(('.cpp', '.h'))]
    classes = {'Component': 'Component'}
    for f in every:
        with open(f, encoding='utf-8') as fh:
            for cls, name in ANY.findall(fh.read()):
                classes.setdefault(name, cls)
    unknown = 0
    for f in sys.argv[1:] or every:
        with open(f, encoding='utf-8') as fh:
            text = fh.read()

        def typed(m):
            nonlocal unknown
            cls, name, base, tail = m.group(1), m.group(2), m.group(4) or 'Component', m.group(5)
            if base not in classes:
                unknown += 1
                print(f'{f}: no class registered as "{base}"; left {m.group(0)!r}')
                return m.group(0)
            return f'Register<{cls}, {classes[base]}>("{name}"{tail}'

        new = CALL.sub(typed, text)
        if new != text:
            with open(f, 'w', encoding='utf-8') as fh:
                fh.write(new)
            print('rewrote', f)
    return 1 if unknown else 0


if __name__ == '__main__':
    sys.exit(main())
