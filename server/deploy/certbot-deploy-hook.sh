#!/bin/sh
# certbot runs this after it has renewed a certificate (install it as
# /etc/letsencrypt/renewal-hooks/deploy/rotarix-nginx-reload, mode 755):
# nginx checks its configuration and takes the new certificate up without
# dropping a connection.
set -e
nginx -t -q
nginx -s reload
