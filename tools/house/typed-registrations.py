#!/usr/bin/env python3
"""Moves component registrations to the typed form, whose base class the compiler checks:

    Register<T>("Name", "Base", {...})  ->  Register<T, Base>("Name", {...})
    Register<T>("Name")                 ->  Register<T, Component>("Name")

The base's C++ class is found from the registrations themselves (Register<UiImage>("Image")
makes "Image" the class UiImage). Rewrites the files given, else every .cpp/.h of src/ (tests
keep some text-form calls on purpose: the older form still works); a call it cannot read is left
as it is and named. Safe to run twice.
With --check it changes nothing and fails when a call in src/ still has the text form.
Usage: tools/house/typed-registrations.py [--check] [FILE...]
"""
import os
import re
import sys

# A call not inside a // comment; the type may be qualified (QuorvelGame::Main).
CALL = re.compile(r'^(?!\s*//)(.*?)Register<([\w:]+)>\(\s*"([^"]*)"(\s*,\s*"([^"]*)")?(\s*[,)])', re.M)
ANY = re.compile(r'Register<([\w:]+)(?:,\s*[\w:]+)?>\(\s*"([^"]*)"')


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    os.chdir(root)
    every = sorted(os.path.relpath(os.path.join(d, n), root) for top in ('src', 'tests')
                   for d, _, names in os.walk(os.path.join(root, top)) for n in names
                   if n.endswith(('.cpp', '.h')))
    classes = {'Component': 'Component'}
    for f in every:
        with open(f, encoding='utf-8') as fh:
            for cls, name in ANY.findall(fh.read()):
                classes.setdefault(name, cls)
    args = [a for a in sys.argv[1:] if a != '--check']
    if '--check' in sys.argv[1:]:
        left = 0
        for f in (g for g in every if g.startswith('src/')):
            with open(f, encoding='utf-8') as fh:
                for m in CALL.finditer(fh.read()):
                    left += 1
                    print(f'{f}: {m.group(0).strip()} names its base as text; '
                          'tools/house/typed-registrations.py rewrites it')
        print('every registration in src/ names its base class' if not left else f'{left} left')
        return 1 if left else 0
    unknown = 0
    for f in args or [g for g in every if g.startswith('src/')]:
        with open(f, encoding='utf-8') as fh:
            text = fh.read()

        def typed(m):
            nonlocal unknown
            lead, cls, name, base, tail = m.group(1), m.group(2), m.group(3), m.group(5) or 'Component', m.group(6)
            if base not in classes:
                unknown += 1
                print(f'{f}: no class registered as "{base}"; left {m.group(0)!r}')
                return m.group(0)
            return f'{lead}Register<{cls}, {classes[base]}>("{name}"{tail}'

        new = CALL.sub(typed, text)
        if new != text:
            with open(f, 'w', encoding='utf-8') as fh:
                fh.write(new)
            print('rewrote', f)
    return 1 if unknown else 0


if __name__ == '__main__':
    sys.exit(main())
