"""Imports the shared design-file tool dgndump.py for the generators of this
folder: from $QOR_SHARED_DATA/dgn when that is set, else from
../shared/data/dgn beside the repository."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED_DATA = os.environ.get('QOR_SHARED_DATA') or os.path.normpath(
    os.path.join(HERE, '..', '..', '..', 'shared', 'data'))
SHARED_DGN = os.path.join(SHARED_DATA, 'dgn')

_spec = importlib.util.spec_from_file_location('dgndump', os.path.join(SHARED_DGN, 'dgndump.py'))
dgndump = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(dgndump)
