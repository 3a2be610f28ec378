"""cmake --install puts the package where the system's python3 finds it
under the prefix, and the README's example runs on the installed examples."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    build = os.environ.get("MORVALE_BUILD_DIR")
    if not build:
        pytest.fail("MORVALE_BUILD_DIR names no build folder (ctest sets it)")
    prefix = tmp_path_factory.mktemp("prefix")
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
    return prefix


def test_the_interpreter_looks_in_the_install_folder():
    folder = os.environ["MORVALE_PYTHON_INSTALL_DIR"]
    assert any(path.endswith(os.sep + folder) for path in sys.path), (folder, sys.path)


def test_readme_example_runs_on_the_installed_package(prefix):
    example = re.search(r"## From Python.*?```python\n(.*?)```", README.read_text(), re.S).group(1)
    examples = prefix / "share" / "doc" / "morvale" / "examples"
    environment = {**os.environ, "PYTHONPATH": str(prefix / os.environ["MORVALE_PYTHON_INSTALL_DIR"])}
    result = subprocess.run([sys.executable, "-c", "import morvale; print(morvale.__file__)\n" + example],
                            cwd=examples, env=environment, check=True, capture_output=True, text=True)
    lines = result.stdout.splitlines()
    assert lines[0].startswith(str(prefix))
    assert any(line.startswith("=") for line in lines)  # the formula
    assert (examples / "trees.nwk").stat().st_size > 0
    (examples / "trees.nwk").unlink()
    assert (prefix / "share" / "doc" / "morvale" / "python.md").is_file()
