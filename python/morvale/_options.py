"""The build options as the compiled core declares them: one table for the
estimator, the Dask build and the documentation."""

import textwrap

from . import _core

OPTIONS = {option["name"]: option for option in _core._build_options()}

# None is a value of max_layers of its own (no limit), so its default is the core's number.
DEFAULT_MAX_LAYERS = OPTIONS["max_layers"]["default"]

def parameters_doc(notes, indent="    "):
    """The numpydoc entry of each option, from the table, with a note of the caller's where it has one."""
    lines = []
    for name, option in OPTIONS.items():
        kind = option["kind"] + " or None"
        if option["kind"] == "bool":
            text = f"{option['help']} (``{option['option']}``); off by default."
        else:
            default = option["default_text"]
            default = f"by default {default}" if option["default"] is None else f"{default} by default"
            text = f"{option['help']} (``{option['option']}``): {option['bounds']}; {default}."
        if name in notes:
            text += " " + notes[name]
        lines.append(f"{indent}{name} : {kind}")
        lines.extend(textwrap.wrap(text, 78, initial_indent=indent * 2, subsequent_indent=indent * 2))
    return "\n".join(lines)
