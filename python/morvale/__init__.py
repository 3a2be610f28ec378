"""Networks of two-input quadratic nodes, fitted by least squares.

The engine of the ``morvale`` program from Python: :class:`Regressor`, a
scikit-learn estimator, builds a :class:`Network` exactly as ``morvale build``
does; the network predicts, lists its transfer functions, exports itself as
code or JSON, draws its pictures and is saved as a ``.nwk`` or JSON file; :func:`lagged`
makes a time series rows of its past values, which the network forecasts.
"""

from . import _notebook
from ._core import Network
from ._regressor import Regressor
from ._series import lagged

Network._repr_html_ = _notebook.network_html
Network._repr_png_ = _notebook.network_png

__all__ = ["Network", "Regressor", "lagged"]
