"""The man page and doc/python.md name every build option with the bounds
and the default the core's table gives it."""

import pathlib
import re

import pytest

from morvale import _core

TOP = pathlib.Path(__file__).resolve().parents[2]
OPTIONS = _core._build_options()


def man_entries():
    """Each .TP entry of the man page as plain text: its tag line, then the whole entry."""
    page = (TOP / "doc" / "morvale.1").read_text()
    page = re.sub(r"\\f[BIRP]|\\&", "", page).replace("\\-", "-")
    entries = []
    for block in re.split(r"^\.(?:TP|PP|SH)\b.*$", page, flags=re.MULTILINE):
        lines = [re.sub(r"^\.[A-Z]+ ?", "", line).replace('"', "") for line in block.strip().splitlines()]
        if lines:
            entries.append((lines[0], " ".join(" ".join(lines).split())))
    return entries


def python_rows():
    return [line for line in (TOP / "doc" / "python.md").read_text().splitlines() if line.startswith("| `")]


def expected_texts(option, bounds):
    """What an entry must hold: the range or the names, and the default."""
    texts = [option["default_text"]] if option["kind"] != "bool" else []
    if option["kind"] == "str":
        return texts + bounds.replace(" or ", ", ").split(", ")
    return texts + ([bounds.split(", or ")[0]] if bounds else [])


@pytest.mark.parametrize("option", OPTIONS, ids=[option["name"] for option in OPTIONS])
def test_the_man_page_gives_the_bounds_and_default(option):
    flag = re.compile(rf"(^|[^a-z-]){option['option']}([^a-z-]|$)")
    entries = [text for tag, text in man_entries() if flag.search(tag)]
    assert entries, f"{option['option']} has no entry"
    expected = expected_texts(option, option["command_line_bounds"])
    assert any(all(text in entry for text in expected) for entry in entries), (option["option"], expected)


@pytest.mark.parametrize("option", OPTIONS, ids=[option["name"] for option in OPTIONS])
def test_the_python_page_gives_the_bounds_and_default(option):
    rows = [row for row in python_rows() if row.startswith(f"| `{option['name']}` |")]
    assert len(rows) == 1, f"{option['name']} has no row of its own"
    for text in expected_texts(option, option["bounds"]):
        assert text in rows[0], (option["name"], text)
