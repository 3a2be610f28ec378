"""How a network and a fitted regressor show themselves in a notebook."""

from html import escape

_MEASURES = (("rows", "rows"), ("rmse", "RMSE"), ("mae", "MAE"), ("r_squared", "R²"),
             ("relative_error", "relative error"))


def _number(value):
    return "n/a" if value is None else f"{value:.7g}"


def _table(head, rows):
    cells = "".join(f"<th>{escape(str(h))}</th>" for h in head)
    body = "".join("<tr>" + "".join(f"<td>{escape(str(c))}</td>" for c in row) + "</tr>" for row in rows)
    return f"<table><thead><tr>{cells}</tr></thead><tbody>{body}</tbody></table>"


def fit_table(summary):
    """The fit per set as an HTML table, the rows of ``morvale summary``."""
    rows = [[name] + [measures["rows"]] + [_number(measures[key]) for key, _ in _MEASURES[1:]]
            for name, measures in summary.items()]
    return _table(["set"] + [label for _, label in _MEASURES], rows)


def inputs_table(inputs):
    """The inputs used, their nodes and their importance, as an HTML table."""
    rows = [[entry["name"], entry["nodes"], _number(entry["rmse_increase"])] for entry in inputs]
    return _table(["input", "nodes", "RMSE increase"], rows)


def network_html(network):
    """The network's shape, and the inputs its first layer takes."""
    counts = {}
    for node in network.nodes:
        for variable in set(node.get("variables", ())):
            counts[variable] = counts.get(variable, 0) + 1
    inputs = _table(["input", "nodes"], [[f"X{variable}", count] for variable, count in sorted(counts.items())])
    return (f"<p><b>morvale.Network</b>: {network.layer_count} layer(s) on {network.variable_count} X variables, "
            f"{network.observation_count} observations ({network.training_count} training)</p>{inputs}")


def network_png(network):
    """The drawing, or None where the network is too wide to draw."""
    try:
        return network.draw(labels="names")
    except ValueError:
        return None
