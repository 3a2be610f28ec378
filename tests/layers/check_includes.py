#!/usr/bin/env python3
"""Fails when a source includes a project header against the direction of the layers.

The header-link folders of the build already stop most upward includes; this
also catches the ones they let through: a relative include ("../x.h", or a
bare "x.h" reaching past its own folder) and any include from a folder that
the including library does not link.
"""
import pathlib
import re
import sys

MODEL = {"dataset", "network", "analysis", "netfile", "export", "request"}
# What the code of each folder may include, its own folder always among them.
ALLOWED = {
    "platform": {"platform"},
    "terminal": {"terminal", "platform"},
    "screen": {"screen", "platform"},
    **{folder: MODEL | {"platform"} for folder in MODEL},
    "menus": {"menus", "screen"} | MODEL | {"platform"},
    "cli": {"cli"} | MODEL | {"platform"},
    "python": MODEL | {"platform"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path: pathlib.Path, top: pathlib.Path):
    parts = path.relative_to(top).parts
    if parts[0] == "src" and len(parts) > 2:
        return parts[1]
    if parts[:2] == ("python", "src"):
        return "python"
    return None


def faults(top: pathlib.Path):
    sources = [p for folder in ("src", "python/src") for p in (top / folder).rglob("*")
               if p.suffix in {".h", ".cpp", ".inc"}]
    for path in sorted(sources):
        layer = layer_of(path, top)
        if layer is None:
            continue  # src/main.cpp joins every library
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if ".." in pathlib.PurePosixPath(included).parts:
                yield f"{path.relative_to(top)}: relative include \"{included}\""
                continue
            folder, _, rest = included.partition("/")
            if not rest:
                # A bare name is a file beside the includer, allowed only where
                # such a file exists (the Python binding's own headers).
                if not (path.parent / included).exists():
                    yield f"{path.relative_to(top)}: \"{included}\" names no folder"
            elif folder not in ALLOWED[layer]:
                yield f"{path.relative_to(top)}: {layer} may not include \"{included}\""


def main():
    top = pathlib.Path(sys.argv[1]).resolve()
    found = list(faults(top))
    for line in found:
        print(line)
    print(f"{len(found)} include(s) against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
