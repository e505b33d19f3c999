"""Serves a folder over FTP on loopback to the user "ann" alone, until standard input closes.

Its listings mark folders with <DIR>. The port is written to standard output once it listens.
"""
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class MarkedFolders(AbstractedFS):
    def format_list(self, basedir, listing, ignore_err=True):
        for name in listing:
            kind = "<DIR>" if os.path.isdir(os.path.join(basedir, name)) else "1"
            yield f"01-01-24  09:00AM  {kind:<12} {name}\r\n".encode()


logging.basicConfig(level=logging.ERROR)
FTPHandler.abstracted_fs = MarkedFolders
FTPHandler.auth_failed_timeout = 0
FTPHandler.authorizer = DummyAuthorizer()
FTPHandler.authorizer.add_user("ann", "secret", sys.argv[1], perm="elrmw")
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
