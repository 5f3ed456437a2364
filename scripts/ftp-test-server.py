"""Test FTP servers for the web export on 127.0.0.1: one plain, one that
offers explicit TLS (AUTH TLS) with the given certificate. Both share one
user (its password in QUENDRA_FTP_TEST_PASSWORD) and one root folder.
Writes "<plain port> <tls port>" to READY."""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

root, user, cert, key, ready = sys.argv[1:6]
password = os.environ["QUENDRA_FTP_TEST_PASSWORD"]

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmw")


class Plain(FTPHandler):
    pass


class Tls(TLS_FTPHandler):
    pass


for handler in (Plain, Tls):
    handler.authorizer = authorizer
    handler.passive_ports = None
    handler.masquerade_address = None
Tls.certfile = cert
Tls.keyfile = key

plain = FTPServer(("127.0.0.1", 0), Plain)
tls = FTPServer(("127.0.0.1", 0), Tls)
with open(ready + ".tmp", "w") as f:
    f.write("%d %d\n" % (plain.address[1], tls.address[1]))
os.replace(ready + ".tmp", ready)
# One loop serves both servers.
plain.serve_forever()
