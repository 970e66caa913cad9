#!/usr/bin/env bash
# The example nginx site (server/deploy/) in front of the score server, with
# a real nginx on loopback ports and a certificate made for the test:
#   1. the game's question and submission over plain HTTP, the scores page
#      over HTTPS, and plain HTTP for anything else sent on to HTTPS;
#   2. the server's limit per client address counts the players behind
#      nginx (--trusted-proxy), not nginx, and an X-Forwarded-For a client
#      writes itself changes nothing, through nginx or directly;
#   3. nginx's own rate limit answers 429 to a flood of questions;
#   4. the browser edition's files, served by nginx itself.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/server_common.sh"

NGINX=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$NGINX" ] || e2e_fail "nginx is not installed (Debian package nginx-light)"
command -v openssl >/dev/null || e2e_fail "openssl is not installed"
DEPLOY="$E2E_SRC/server/deploy"
NG="$E2E_TMP/nginx"
mkdir -p "$NG/temp"

server_start server --db "$E2E_TMP/scores.db" --trusted-proxy 127.0.0.1 --submissions-per-minute 3

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=scores.example.org" \
  -addext "subjectAltName=DNS:scores.example.org" -keyout "$NG/key.pem" -out "$NG/cert.pem" \
  >"$NG/openssl.log" 2>&1 || e2e_fail "no test certificate: $(cat "$NG/openssl.log")"

# The site as shipped, with only its ports, upstream, certificate and
# snippet paths moved to the test's.
HTTP_PORT=$(e2e_free_port)
HTTPS_PORT=$(e2e_free_port)
sed -e "s|listen 80;|listen 127.0.0.1:$HTTP_PORT;|" \
    -e "s|listen 443 ssl http2;|listen 127.0.0.1:$HTTPS_PORT ssl http2;|" \
    -e '/listen \[::\]/d' \
    -e "s|server 127.0.0.1:8480;|server 127.0.0.1:$SERVER_PORT;|" \
    -e "s|/etc/letsencrypt/live/scores.example.org/fullchain.pem|$NG/cert.pem|" \
    -e "s|/etc/letsencrypt/live/scores.example.org/privkey.pem|$NG/key.pem|" \
    -e "s|include snippets/|include $DEPLOY/|" \
    -e "s|root /var/www/rotarix;|root $NG/www;|" \
    "$DEPLOY/nginx-site.conf" >"$NG/site.conf"
# A browser edition's files (stand-ins), with a dot-file and a link beside them.
mkdir -p "$NG/www/play"
echo "<p>page</p>" >"$NG/www/play/index.html"
echo "wasm bytes" >"$NG/www/play/game.0123456789abcdef.wasm"
gzip -9 -n -k "$NG/www/play/game.0123456789abcdef.wasm"
echo secret >"$NG/www/play/.secret"
echo outside >"$NG/outside.txt"
ln -s "$NG/outside.txt" "$NG/www/play/outside.txt"
# nginx's workers read the files as another user.
chmod a+rx "$E2E_TMP" "$NG" "$NG/www" "$NG/www/play"
chmod a+r "$NG"/www/play/* "$NG/outside.txt"
grep -q "listen 127.0.0.1:$HTTPS_PORT ssl" "$NG/site.conf" && grep -q "server 127.0.0.1:$SERVER_PORT;" "$NG/site.conf" ||
  e2e_fail "the example site did not take the test's ports"
cat >"$NG/nginx.conf" <<CONF
worker_processes 1;
pid $NG/nginx.pid;
error_log $NG/error.log warn;
events { worker_connections 256; }
http {
  access_log $NG/access.log;
  client_body_temp_path $NG/temp/body;
  proxy_temp_path $NG/temp/proxy;
  fastcgi_temp_path $NG/temp/fastcgi;
  uwsgi_temp_path $NG/temp/uwsgi;
  scgi_temp_path $NG/temp/scgi;
  include $NG/site.conf;
}
CONF
"$NGINX" -t -p "$NG" -c "$NG/nginx.conf" >"$NG/check.log" 2>&1 || e2e_fail "nginx refuses the site: $(cat "$NG/check.log")"
"$NGINX" -p "$NG" -c "$NG/nginx.conf" -g 'daemon off;' >"$NG/nginx.log" 2>&1 &
NGINX_PID=$!
E2E_PIDS+=("$NGINX_PID")
e2e_wait_for 30 curl -s -o /dev/null --max-time 2 "http://127.0.0.1:$HTTP_PORT/" ||
  e2e_fail "nginx did not start: $(cat "$NG/nginx.log" "$NG/error.log" 2>/dev/null)"

PLAIN="http://127.0.0.1:$HTTP_PORT/highscores/rotarix"
TLS_HOST="scores.example.org:$HTTPS_PORT"
SECURE="https://$TLS_HOST/highscores/rotarix"
TLS=(--cacert "$NG/cert.pem" --resolve "$TLS_HOST:127.0.0.1")
submission() { echo "scoresubmitter.php?name=$1&score=$2&computer=M&gamename=$3"; }

# 1. The round trip.
expect_fetch "$PLAIN/ishighscore.php?gamename=taaverage&submtdscore=415" "200 yes"
expect_fetch "$PLAIN/$(submission ANN%20LEE 415 taaverage)" "200 stored"
curl -s --max-time 10 "${TLS[@]}" "$SECURE/" | grep -q '<td class="name">ANN LEE</td><td class="result">6:55</td>' ||
  e2e_fail "the page over HTTPS does not show ANN LEE with 6:55"
expect_fetch "$SECURE/ishighscore.php?gamename=taaverage&submtdscore=5" "200 yes" "${TLS[@]}"
moved=$(curl -s -o /dev/null --max-time 10 -w '%{http_code} %{redirect_url}' "$PLAIN/")
[ "$moved" = "301 https://127.0.0.1/highscores/rotarix/" ] || e2e_fail "the plain page answered '$moved'"
e2e_log "round trip through nginx done"

# 2. The limit per player: three submissions a minute each.
for i in 1 2 3; do
  expect_fetch "$PLAIN/$(submission BO $(( 100 + i )) tseasy)" "200 stored" --interface 127.0.0.2
done
limited="429 too many submissions from this address; please wait a minute"
expect_fetch "$PLAIN/$(submission BO 200 tseasy)" "$limited" --interface 127.0.0.2
expect_fetch "$PLAIN/$(submission BO 201 tseasy)" "$limited" --interface 127.0.0.2 -H "X-Forwarded-For: 198.51.100.7"
expect_fetch "$SECURE/$(submission BO 202 tseasy)" "$limited" --interface 127.0.0.2 "${TLS[@]}"
expect_fetch "$PLAIN/$(submission CY 203 tseasy)" "200 stored" --interface 127.0.0.3
# Straight to the server, the header is not believed at all.
for i in 1 2 3; do
  expect_fetch "$SERVER_BASE/highscores/rotarix/$(submission DI $(( 300 + i )) tseasy)" "200 stored" \
    --interface 127.0.0.4 -H "X-Forwarded-For: 198.51.100.$i"
done
expect_fetch "$SERVER_BASE/highscores/rotarix/$(submission DI 310 tseasy)" "$limited" \
  --interface 127.0.0.4 -H "X-Forwarded-For: 198.51.100.99"
grep -q "^127.0.0.2 GET /highscores/rotarix/scoresubmitter.php 429 " "$E2E_TMP/server.log" ||
  e2e_fail "the server did not count the player behind nginx: $(tail -n 5 "$E2E_TMP/server.log")"
e2e_log "limits per player hold through nginx"

# 3. nginx's own limit: 150 questions at once from one address.
urls=()
for i in $(seq 150); do urls+=(-o /dev/null "$PLAIN/ishighscore.php?gamename=taeasy&submtdscore=$i"); done
codes=$(curl -s --max-time 60 --interface 127.0.0.5 -w '%{http_code}\n' "${urls[@]}" | sort | uniq -c)
e2e_log "150 questions at once: $(tr '\n' ' ' <<<"$codes")"
grep -q " 429$" <<<"$codes" || e2e_fail "nginx did not limit a flood of questions"
grep -q " 200$" <<<"$codes" || e2e_fail "nginx answered none of the questions"

# 4. The browser edition's files over HTTPS: types, the packed copy when
#    accepted, caching by name; no dot-file, no link; plain HTTP moves over.
head_of() { curl -s --max-time 10 -D - -o /dev/null "${TLS[@]}" "$@"; }
wasm=$(head_of -H 'Accept-Encoding: gzip' "https://$TLS_HOST/play/game.0123456789abcdef.wasm")
grep -qi '^content-type: application/wasm' <<<"$wasm" && grep -qi '^content-encoding: gzip' <<<"$wasm" &&
  grep -qi '^cache-control: public, max-age=31536000, immutable' <<<"$wasm" ||
  e2e_fail "the wasm file came as: $wasm"
page=$(head_of "https://$TLS_HOST/play/")
grep -q '^HTTP/[0-9.]* 200' <<<"$page" && grep -qi '^cache-control: no-cache' <<<"$page" &&
  grep -qi '^content-type: text/html' <<<"$page" || e2e_fail "the page came as: $page"
for refused in /play/.secret /play/outside.txt; do
  status=$(curl -s -o /dev/null --max-time 10 -w '%{http_code}' "${TLS[@]}" "https://$TLS_HOST$refused")
  [ "$status" = 404 ] || [ "$status" = 403 ] || e2e_fail "$refused answered $status"
done
moved=$(curl -s -o /dev/null --max-time 10 -w '%{http_code}' "http://127.0.0.1:$HTTP_PORT/play/")
[ "$moved" = 301 ] || e2e_fail "the plain /play/ answered $moved"
e2e_log "the browser edition's files through nginx"

kill -TERM "$NGINX_PID"
e2e_wait_gone "$NGINX_PID" 10 || e2e_fail "nginx did not stop"
server_stop "$SERVER_PID"
e2e_log "done"
