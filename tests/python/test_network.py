"""morvale.Network on its own: files, JSON, the plain view of its nodes."""

import pickle

import pytest

import morvale
from conftest import example

X, y = example("stackls.dat")


@pytest.fixture(scope="module")
def network():
    return morvale.Regressor(training=15).fit(X, y).network_


@pytest.mark.parametrize("name", ["net.nwk", "net.json", "net"])
def test_saved_and_loaded_network_is_the_same(network, tmp_path, name):
    path = tmp_path / name
    network.save(path)
    loaded = morvale.Network.load(path)
    assert loaded.to_json() == morvale.Network.load(str(path)).to_json()
    assert (loaded.variable_count, loaded.observation_count, loaded.training_count) == (3, 21, 15)
    if name.endswith(".json"):
        assert loaded.predict(X).tobytes() == network.predict(X).tobytes()
    else:  # a network file keeps 6-byte reals
        assert loaded.to_json() == morvale.Network.load(path).to_json()
        assert loaded.predict(X) == pytest.approx(network.predict(X), rel=1e-9)


def test_json_text_and_pickle_round_trip(network):
    assert morvale.Network.from_json(network.to_json()).to_json() == network.to_json()
    assert pickle.loads(pickle.dumps(network)).to_json() == network.to_json()


def test_nodes_are_plain_data_with_the_output_last(network):
    nodes = network.nodes
    assert nodes[-1]["level"] == network.layer_count
    for node in nodes:
        assert len(node["coefficients"]) == 6
        if node["level"] == 1:
            assert all(1 <= v <= network.variable_count for v in node["variables"])
        else:
            assert all(nodes[i]["level"] == node["level"] - 1 for i in node["inputs"])
    output = network.nodes[-1]
    assert output == nodes[-1]


def test_files_that_are_missing_or_hold_no_network_are_refused(tmp_path):
    with pytest.raises(FileNotFoundError):
        morvale.Network.load(tmp_path / "none.nwk")
    (tmp_path / "bad.nwk").write_bytes(b"\x01\x02\x03")
    with pytest.raises(ValueError, match="not a valid network file"):
        morvale.Network.load(tmp_path / "bad.nwk")
    (tmp_path / "bad.json").write_text('{"format": "morvale network"}')
    with pytest.raises(ValueError, match="bad.json: not a valid JSON network: version"):
        morvale.Network.load(tmp_path / "bad.json")
    with pytest.raises(OSError):
        morvale.Regressor().fit(X, y).network_.save(tmp_path / "none" / "net.nwk")
