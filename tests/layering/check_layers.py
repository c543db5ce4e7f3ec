#!/usr/bin/env python3
"""Checks the layering of the modules against the table in CMakeLists.txt.

usage: check_layers.py ROOT

A module (src/NAME) may include its own headers and those of the modules it depends on, directly or through
another; never a module above it, the application (src/app) or the registration of all types. Only the
application includes the window's libraries (SDL2, OpenGL, OpenAL, Dear ImGui); stb's decoders, which need
no display, serve the engine's media too (model images, Ogg Vorbis). A header a module lists
as INTERNAL is included by that module's own sources and tests only. Prints each fault with its file and line
and exits 1 when there is one.
"""
import pathlib
import re
import sys

WINDOW_LIBRARIES = re.compile(r'#include\s*<(SDL|epoxy/|GL/|imgui|AL/)')
QUOTED = re.compile(r'#include\s*"([^"]+)"')
MODULE_CALL = re.compile(r'^\s*hideout_module\(([^)]*)\)', re.MULTILINE)


def read_table(cmake_lists):
    """{module: (direct module dependencies, internal headers as include paths)} in table order."""
    table = {}
    for call in MODULE_CALL.findall(cmake_lists.read_text()):
        words = call.split()
        name, depends, internal, part = words[0], [], [], None
        for word in words[1:]:
            if word in ('DEPENDS', 'INTERNAL', 'INSTALL'):
                part = word
            elif part == 'DEPENDS' and word.startswith('hideout::'):
                depends.append(word[len('hideout::'):])
            elif part == 'INTERNAL':
                internal.append(f'{name}/{word}')
        table[name] = (depends, internal)
    return table


def reachable(table, name):
    seen, todo = set(), [name]
    while todo:
        for dependency in table[todo.pop()][0]:
            if dependency not in seen:
                seen.add(dependency)
                todo.append(dependency)
    return seen


def sources(folder):
    return sorted(p for p in folder.rglob('*') if p.suffix in ('.h', '.cpp') and p.is_file())


def module_faults(root, table, name):
    allowed = reachable(table, name) | {name}
    below = ', '.join(sorted(allowed - {name})) or 'nothing'
    faults = []
    for path in sources(root / 'src' / name):
        for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
            where = f'{path.relative_to(root)}:{number}'
            if WINDOW_LIBRARIES.search(line):
                faults.append(f'{where}: {name} includes a window library; only src/app may')
            match = QUOTED.search(line)
            if not match:
                continue
            top = match.group(1).split('/')[0]
            if (top in table and top not in allowed) or top == 'app' or match.group(1) == 'register_all_types.h':
                faults.append(f'{where}: {name} includes "{match.group(1)}"; it may use {below} besides itself')
    return faults


def internal_faults(root, table):
    owner = {header: name for name, (_, internal) in table.items() for header in internal}
    faults = []
    for folder in ('src', 'tests', 'bench', 'fuzz', 'examples'):
        for path in sources(root / folder):
            relative = path.relative_to(root).parts
            for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
                match = QUOTED.search(line)
                name = owner.get(match.group(1)) if match else None
                if name and relative[:2] not in (('src', name), ('tests', name)):
                    faults.append(f'{path.relative_to(root)}:{number}: "{match.group(1)}" is internal to {name}')
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    table = read_table(root / 'CMakeLists.txt')
    if not table:
        sys.exit('check_layers: no hideout_module calls in CMakeLists.txt')
    faults = [fault for name in table for fault in module_faults(root, table, name)]
    faults += internal_faults(root, table)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f'layering: {len(table)} modules, no fault')


if __name__ == '__main__':
    main()
