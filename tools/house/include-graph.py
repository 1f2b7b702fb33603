#!/usr/bin/env python3
"""Folder include graph of src/: prints every circle between folders and exits 1 if there is one.

Each quoted #include in src/ is resolved against src/ (or the including file's folder) and turned
into an edge "folder of the includer -> folder of the included header". A circle is a strongly
connected group of two or more folders.

With --floors FILE (the build's floors.txt, written by src/CMakeLists.txt: one library a line,
"name|folder|GLOB or GLOB_RECURSE|links"), every include must also stay inside the includer's own
library or a library it links, directly or not; each one that does not is printed.

Usage: tools/house/include-graph.py [--edges] [--floors build/floors.txt] [SRC_DIR]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_edges(src):
    edges = {}
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith(('.h', '.cpp', '.in')):
                continue
            path = os.path.join(root, name)
            here = os.path.relpath(root, src)
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                for base in (src, root):
                    target = os.path.normpath(os.path.join(base, inc))
                    if os.path.exists(target):
                        there = os.path.relpath(os.path.dirname(target), src)
                        if there != here:
                            edges.setdefault(here, {}).setdefault(there, []).append(
                                os.path.relpath(path, src) + ' -> ' + inc)
                        break
    return edges


def circles(edges):
    """Tarjan's strongly connected components, those with more than one folder."""
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]
    nodes = set(edges) | {t for ts in edges.values() for t in ts}

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def read_floors(path):
    """{library: (folder, recursive, [links])} from floors.txt."""
    floors = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            if line.strip():
                name, folder, glob, links = line.rstrip('\n').split('|')
                floors[name] = (folder, glob == 'GLOB_RECURSE', links.split())
    return floors


def owner(floors, folder):
    """The library whose folder holds `folder`: the deepest match, a flat one only exactly."""
    best, depth = None, -1
    for name, (root, recursive, _) in floors.items():
        if folder == root or (recursive and folder.startswith(root + '/')):
            if len(root) > depth:
                best, depth = name, len(root)
    return best


def reach(floors, name, seen=None):
    seen = set() if seen is None else seen
    for link in floors.get(name, ('', False, []))[2]:
        if link not in seen:
            seen.add(link)
            reach(floors, link, seen)
    return seen


def floor_breaks(floors, edges):
    breaks = []
    for here, targets in sorted(edges.items()):
        mine = owner(floors, here)
        if mine is None:
            continue  # main.cpp and the like: the top, which may use everything
        allowed = reach(floors, mine)
        for there, why in sorted(targets.items()):
            theirs = owner(floors, there)
            if theirs is not None and theirs != mine and theirs not in allowed:
                breaks.extend(f'{w} ({mine} does not link {theirs})' for w in why)
    return breaks


def main():
    args, floors_file, argv = [], None, sys.argv[1:]
    while argv:
        a = argv.pop(0)
        if a == '--floors':
            floors_file = argv.pop(0)
        elif not a.startswith('--'):
            args.append(a)
    src = args[0] if args else os.path.join(os.path.dirname(__file__), '..', '..', 'src')
    edges = folder_edges(os.path.normpath(src))
    if '--edges' in sys.argv:
        for a in sorted(edges):
            for b in sorted(edges[a]):
                print(f'{a} -> {b} ({len(edges[a][b])})')
    found = circles(edges)
    for group in found:
        print('circle:', ' '.join(group))
        members = set(group)
        for a in group:
            for b, why in sorted(edges.get(a, {}).items()):
                if b in members:
                    print(f'  {a} -> {b}: {why[0]}' + (f' (+{len(why) - 1})' if len(why) > 1 else ''))
    if not found:
        print('no circle between folders of', os.path.normpath(src))
    breaks = floor_breaks(read_floors(floors_file), edges) if floors_file else []
    for b in breaks:
        print('include above its floor:', b)
    if floors_file and not breaks:
        print('every include stays on its library\'s floor or below')
    return 1 if found or breaks else 0


if __name__ == '__main__':
    sys.exit(main())
