#!/usr/bin/env bash
# The example nginx site (server/deploy/) in front of the score server, with
# a real nginx on loopback ports, as a host runs it:
#   1. before the first certificate: nginx starts with the port 80 part
#      alone, answers the game's requests and serves certbot's challenge;
#   2. with a certificate made for the test and the HTTPS part enabled:
#      the game's question and submission over plain HTTP, the scores page
#      over HTTPS, and plain HTTP for anything else sent on to HTTPS;
#   3. a renewed certificate is served once the shipped deploy hook has run;
#   4. the server's limit per client address counts the players behind
#      nginx (--trusted-proxy), not nginx, and an X-Forwarded-For a client
#      writes itself changes nothing, through nginx or directly;
#   5. nginx's own rate limit answers 429 to a flood of questions;
#   6. the browser edition's files, served by nginx itself;
#   7. no log holds a player's name or a query: nginx's access and error
#      logs (an upstream that went away and the browser edition's files
#      included) and the server's.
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

# make_certificate <name>: a certificate for scores.example.org made for the
# test, in $NG/<name>.cert.pem and $NG/<name>.key.pem.
make_certificate() {
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=scores.example.org" \
    -addext "subjectAltName=DNS:scores.example.org" -keyout "$NG/$1.key.pem" -out "$NG/$1.cert.pem" \
    >"$NG/openssl.log" 2>&1 || e2e_fail "no test certificate: $(cat "$NG/openssl.log")"
}

# The site as shipped, with only its ports, upstream, paths and snippet
# paths moved to the test's; the certificate is where certbot puts it,
# here $NG/live.
HTTP_PORT=$(e2e_free_port)
HTTPS_PORT=$(e2e_free_port)
mkdir -p "$NG/live" "$NG/acme/.well-known/acme-challenge" "$NG/hook-bin"
to_test() {
  sed -e "s|listen 80;|listen 127.0.0.1:$HTTP_PORT;|" \
      -e "s|listen 443 ssl http2;|listen 127.0.0.1:$HTTPS_PORT ssl http2;|" \
      -e '/listen \[::\]/d' \
      -e "s|server 127.0.0.1:8480;|server 127.0.0.1:$SERVER_PORT;|" \
      -e "s|/etc/letsencrypt/live/scores.example.org/|$NG/live/|" \
      -e "s|/var/www/letsencrypt|$NG/acme|" \
      -e "s|root /var/www/rotarix;|root $NG/www;|" \
      -e "s|include snippets/|include $NG/snippets/|" "$1"
}
to_test "$DEPLOY/nginx-site.conf" >"$NG/site.conf"
to_test "$DEPLOY/nginx-site-tls.conf" >"$NG/site-tls.conf"
mkdir -p "$NG/snippets"
cp "$DEPLOY/rotarix-proxy.conf" "$NG/snippets/"
sed "s|/var/log/nginx/|$NG/|" "$DEPLOY/rotarix-limits.conf" >"$NG/snippets/rotarix-limits.conf"
grep -q "listen 127.0.0.1:$HTTPS_PORT ssl" "$NG/site-tls.conf" && grep -q "server 127.0.0.1:$SERVER_PORT;" "$NG/site.conf" &&
  grep -q "$NG/rotarix-access.log rotarix_private" "$NG/snippets/rotarix-limits.conf" ||
  e2e_fail "the example site did not take the test's ports and paths"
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
grep -q "root $NG/www;" "$NG/site-tls.conf" || e2e_fail "the example site did not take the test's web root"
# sites-enabled: the port 80 part first, the HTTPS part once enabled.
mkdir -p "$NG/sites-enabled"
ln -s "$NG/site.conf" "$NG/sites-enabled/rotarix-scores"
cat >"$NG/nginx.conf" <<CONF
worker_processes 1;
pid $NG/nginx.pid;
error_log $NG/main-error.log warn;
events { worker_connections 256; }
http {
  access_log $NG/main-access.log;
  client_body_temp_path $NG/temp/body;
  proxy_temp_path $NG/temp/proxy;
  fastcgi_temp_path $NG/temp/fastcgi;
  uwsgi_temp_path $NG/temp/uwsgi;
  scgi_temp_path $NG/temp/scgi;
  include $NG/sites-enabled/*;
}
CONF
# The nginx of the shipped deploy hook is this test's.
cat >"$NG/hook-bin/nginx" <<HOOK
#!/bin/sh
exec "$NGINX" -p "$NG" -c "$NG/nginx.conf" "\$@"
HOOK
chmod +x "$NG/hook-bin/nginx"

# 1. Before the first certificate.
"$NGINX" -t -p "$NG" -c "$NG/nginx.conf" >"$NG/check.log" 2>&1 ||
  e2e_fail "nginx refuses the site before the first certificate: $(cat "$NG/check.log")"
"$NGINX" -p "$NG" -c "$NG/nginx.conf" -g 'daemon off;' >"$NG/nginx.log" 2>&1 &
NGINX_PID=$!
E2E_PIDS+=("$NGINX_PID")
e2e_wait_for 30 curl -s -o /dev/null --max-time 2 "http://127.0.0.1:$HTTP_PORT/" ||
  e2e_fail "nginx did not start: $(cat "$NG/nginx.log" "$NG/main-error.log" 2>/dev/null)"
echo "challenge-response" >"$NG/acme/.well-known/acme-challenge/token-1"
# nginx's worker drops root's rights, and must still read the webroot.
chmod a+x "$E2E_TMP" "$NG"
chmod -R a+rX "$NG/acme"
expect_fetch "http://127.0.0.1:$HTTP_PORT/.well-known/acme-challenge/token-1" "200 challenge-response"
expect_fetch "http://127.0.0.1:$HTTP_PORT/highscores/rotarix/ishighscore.php?gamename=taaverage&submtdscore=415" "200 yes"
e2e_log "nginx serves the game and certbot's challenge before the first certificate"

# 2. The first certificate, and the HTTPS part enabled.
make_certificate first
cp "$NG/first.cert.pem" "$NG/live/fullchain.pem"
cp "$NG/first.key.pem" "$NG/live/privkey.pem"
ln -s "$NG/site-tls.conf" "$NG/sites-enabled/rotarix-scores-tls"
PATH="$NG/hook-bin:$PATH" sh "$DEPLOY/certbot-deploy-hook.sh" >"$NG/hook.log" 2>&1 ||
  e2e_fail "the reload failed: $(cat "$NG/hook.log")"
TLS_HOST="scores.example.org:$HTTPS_PORT"
e2e_wait_for 30 curl -s -o /dev/null --max-time 2 --cacert "$NG/first.cert.pem" --resolve "$TLS_HOST:127.0.0.1" \
  "https://$TLS_HOST/" || e2e_fail "no HTTPS after the first certificate: $(cat "$NG/main-error.log")"

PLAIN="http://127.0.0.1:$HTTP_PORT/highscores/rotarix"
SECURE="https://$TLS_HOST/highscores/rotarix"
TLS=(--cacert "$NG/first.cert.pem" --resolve "$TLS_HOST:127.0.0.1")
submission() { echo "scoresubmitter.php?name=$1&score=$2&computer=M&gamename=$3"; }

# The round trip.
expect_fetch "$PLAIN/ishighscore.php?gamename=taaverage&submtdscore=415" "200 yes"
expect_fetch "$PLAIN/$(submission ANN%20LEE 415 taaverage)" "200 stored"
curl -s --max-time 10 "${TLS[@]}" "$SECURE/" | grep -q '<td class="name">ANN LEE</td><td class="result">6:55</td>' ||
  e2e_fail "the page over HTTPS does not show ANN LEE with 6:55"
expect_fetch "$SECURE/ishighscore.php?gamename=taaverage&submtdscore=5" "200 yes" "${TLS[@]}"
moved=$(curl -s -o /dev/null --max-time 10 -w '%{http_code} %{redirect_url}' "$PLAIN/")
[ "$moved" = "301 https://127.0.0.1/highscores/rotarix/" ] || e2e_fail "the plain page answered '$moved'"
e2e_log "round trip through nginx done"

# 3. Renewal: certbot writes the new certificate in place and runs the hook.
make_certificate renewed
cp "$NG/renewed.cert.pem" "$NG/live/fullchain.pem"
cp "$NG/renewed.key.pem" "$NG/live/privkey.pem"
PATH="$NG/hook-bin:$PATH" sh "$DEPLOY/certbot-deploy-hook.sh" >"$NG/hook.log" 2>&1 ||
  e2e_fail "the deploy hook failed: $(cat "$NG/hook.log")"
renewed() {
  curl -s -o /dev/null --max-time 5 --cacert "$NG/renewed.cert.pem" --resolve "$TLS_HOST:127.0.0.1" "$SECURE/"
}
e2e_wait_for 30 renewed || e2e_fail "the renewed certificate is not served after the hook"
TLS=(--cacert "$NG/renewed.cert.pem" --resolve "$TLS_HOST:127.0.0.1")
e2e_log "the renewed certificate is served"

# 4. The limit per player: three submissions a minute each.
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

# 5. nginx's own limit: 150 questions at once from one address.
urls=()
for i in $(seq 150); do urls+=(-o /dev/null "$PLAIN/ishighscore.php?gamename=taeasy&submtdscore=$i"); done
codes=$(curl -s --max-time 60 --interface 127.0.0.5 -w '%{http_code}\n' "${urls[@]}" | sort | uniq -c)
e2e_log "150 questions at once: $(tr '\n' ' ' <<<"$codes")"
grep -q " 429$" <<<"$codes" || e2e_fail "nginx did not limit a flood of questions"
grep -q " 200$" <<<"$codes" || e2e_fail "nginx answered none of the questions"

# 6. The browser edition's files over HTTPS: types, the packed copy when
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
# A query on a file of the page stays out of the logs too (checked below).
asked=$(curl -s -o /dev/null --max-time 10 -w '%{http_code}' "${TLS[@]}" "https://$TLS_HOST/play/?name=ZELDA")
[ "$asked" = 200 ] || e2e_fail "the page with a query answered $asked"
moved=$(curl -s -o /dev/null --max-time 10 -w '%{http_code}' "http://127.0.0.1:$HTTP_PORT/play/")
[ "$moved" = 301 ] || e2e_fail "the plain /play/ answered $moved"
e2e_log "the browser edition's files through nginx"

# 7. No name, no query in any log, also when the server has gone away and
# nginx cannot reach it.
server_stop "$SERVER_PID"
gone=$(curl -s -o /dev/null --max-time 10 --interface 127.0.0.6 -w '%{http_code}' "$PLAIN/$(submission ZELDA%20QUEEN 999 tseasy)")
[ "$gone" = 502 ] || e2e_fail "a submission with the server gone was answered $gone"
kill -TERM "$NGINX_PID"
e2e_wait_gone "$NGINX_PID" 10 || e2e_fail "nginx did not stop"
grep -q "GET /highscores/rotarix/scoresubmitter.php HTTP/1.1\" 200 " "$NG/rotarix-access.log" ||
  e2e_fail "the access log does not show the submissions: $(tail -n 3 "$NG/rotarix-access.log")"
grep -q "GET /play/[a-z0-9.]* HTTP/[0-9.]*\" 200 " "$NG/rotarix-access.log" ||
  e2e_fail "the access log does not show the browser edition's files: $(tail -n 3 "$NG/rotarix-access.log")"
for log in "$NG/rotarix-access.log" "$NG/rotarix-error.log" "$NG/main-access.log" "$NG/main-error.log" \
  "$E2E_TMP/server.log"; do
  [ -f "$log" ] || continue
  ! grep -Eq "name=|ANN|ZELDA|QUEEN|submtdscore|[?]" "$log" ||
    e2e_fail "$log holds a name or a query: $(grep -E "name=|ANN|ZELDA|QUEEN|submtdscore|[?]" "$log" | head -n 3)"
done
e2e_log "done"
