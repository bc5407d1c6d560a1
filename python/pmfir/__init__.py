"""pmfir: linear-phase FIR filter design.

``pmfir.design`` designs with the package's own engine, exactly as the
interactive program and ``pmfir-design`` do; ``pmfir.remez`` designs long
filters (up to tens of thousands of taps) with the double-precision minimax
engine; ``pmfir.load`` reads the package's coefficient files.
"""

from ._pmfir import *  # noqa: F401,F403
from ._pmfir import __version__  # noqa: F401
