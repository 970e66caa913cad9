#!/usr/bin/env python3
"""Clients that hold a score server's connections the way careless or
hostile clients do, for the end-to-end tests and the benchmark.

  tricklers   send a request one byte at a time, one byte every few seconds,
              and connect again whenever the server closes them
              (tricklers_sending: those past their first byte, which the
              server has then surely received);
  idlers      keep-alive clients: one ask, then the connection stays open,
              with a further ask every --idle-interval seconds (0: never);
  flooders    send empty lines (CR LF) as fast as the server takes them,
              and connect again whenever the server closes them;
  crowd       keep-alive clients that ask one question after another, all
              from --crowd-address: each reply is counted as answered (200),
              refused (503, after which the client connects again) or lost
              (the connection ended or reset before its reply came).

With --spread-addresses every connection comes from its own loopback address
(127.1.x.y); with --addresses K the tricklers, idlers and flooders share K
addresses (127.1.0.1 to 127.1.0.K, each connection the next in turn), so a
limit per client address does not refuse them and what is measured is
whether they can starve the others.

The script writes "tricklers_open=N idlers_open=N ... crowd_lost=N" to
--status a few times a second (a test waits for conditions there) and runs
until it is ended with SIGTERM or --duration has passed; the last line it
writes to standard output is the same.

  hostile_clients.py --port P [--tricklers 40] [--idlers 200] ...
  hostile_clients.py --port P --probe N [--probe-kind ask|submit] [--reference-port R]
        # N questions in a row, each on a new connection; prints latencies,
        # side by side with a reference server asked in turn when given
  hostile_clients.py --port P --blank-lines-then-ask BYTES
        # one connection: that many bytes of empty lines, then a question,
        # sent a piece at a time; prints the status and how much had been
        # sent when the reply came
"""
import argparse
import asyncio
import os
import select
import signal
import socket
import sys
import time

ASK = "/highscores/rotarix/ishighscore.php?gamename=taaverage&submtdscore=5"


class Counts:
    FIELDS = ("tricklers_open", "idlers_open", "idler_asks", "idler_failures", "tricklers_cut", "tricklers_sending",
              "flooders_open", "flooders_cut", "flood_bytes", "crowd_open", "crowd_answered", "crowd_refused",
              "crowd_lost")

    def __init__(self):
        for field in self.FIELDS:
            setattr(self, field, 0)

    def line(self):
        return " ".join(f"{field}={getattr(self, field)}" for field in self.FIELDS) + "\n"


def source_address(index, args):
    if args.addresses > 0:
        return (f"127.1.0.{index % args.addresses + 1}", 0)
    if not args.spread_addresses:
        return None
    return (f"127.1.{index // 250}.{index % 250 + 1}", 0)


async def connect(args, source, on_failure=None):
    """A connection to the server from the source address, tried again a
    moment later for as long as it cannot be made."""
    while True:
        try:
            return await asyncio.open_connection(args.host, args.port, local_addr=source)
        except OSError:
            if on_failure:
                on_failure()
            await asyncio.sleep(0.2)


async def read_reply_and_close(reader):
    """Reads one HTTP reply with a Content-Length body: its status, and
    whether the server closes the connection after it."""
    head = await reader.readuntil(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ")[1])
    length = 0
    closes = False
    for line in lines[1:]:
        name, _, value = line.partition(":")
        if name.strip().lower() == "content-length":
            length = int(value.strip())
        if name.strip().lower() == "connection" and value.strip().lower() == "close":
            closes = True
    if length:
        await reader.readexactly(length)
    return status, closes


async def read_reply(reader):
    """Reads one HTTP reply with a Content-Length body; its status."""
    return (await read_reply_and_close(reader))[0]


async def trickler(index, args, counts):
    request = f"GET {ASK} HTTP/1.1\r\nHost: x\r\nUser-Agent: trickle\r\n\r\n".encode()
    while True:
        reader, writer = await connect(args, source_address(index, args))
        counts.tricklers_open += 1
        sending = False  # a second byte is on its way: the server has the first
        try:
            for sent, byte in enumerate(request):
                writer.write(bytes([byte]))
                await writer.drain()
                if sent == 1:
                    sending = True
                    counts.tricklers_sending += 1
                # The server's answer to a request not yet sent whole, or the
                # end of the stream, means the server cut the request short.
                try:
                    await asyncio.wait_for(reader.read(4096), args.trickle_interval)
                    counts.tricklers_cut += 1
                    break
                except asyncio.TimeoutError:
                    pass
            else:
                await reader.read(65536)
        except (OSError, asyncio.IncompleteReadError):
            counts.tricklers_cut += 1
        finally:
            counts.tricklers_open -= 1
            counts.tricklers_sending -= 1 if sending else 0
            writer.close()
        await asyncio.sleep(args.reconnect_delay)


async def idler(index, args, counts):
    request = f"GET {ASK} HTTP/1.1\r\nHost: x\r\nUser-Agent: idle\r\n\r\n".encode()
    source = source_address(args.tricklers + index, args)

    def failed():
        counts.idler_failures += 1

    while True:
        reader, writer = await connect(args, source, failed)
        counts.idlers_open += 1
        try:
            while True:
                writer.write(request)
                await writer.drain()
                status = await read_reply(reader)
                if status == 200:
                    counts.idler_asks += 1
                else:
                    counts.idler_failures += 1
                if args.idle_interval <= 0:
                    # Stay silent until the server closes the connection.
                    await reader.read(1)
                    break
                await asyncio.sleep(args.idle_interval)
        except (OSError, asyncio.IncompleteReadError, ValueError, IndexError):
            pass
        finally:
            counts.idlers_open -= 1
            writer.close()
        await asyncio.sleep(0.1)


async def flooder(index, args, counts):
    chunk = b"\r\n" * 8192
    source = source_address(args.tricklers + args.idlers + index, args)
    while True:
        reader, writer = await connect(args, source)
        counts.flooders_open += 1
        # Whatever the server sends (its 431) or its closing ends the flood
        # on this connection.
        answer = asyncio.create_task(reader.read(4096))
        try:
            while not answer.done() and not writer.is_closing():
                writer.write(chunk)
                await writer.drain()
                counts.flood_bytes += len(chunk)
                await asyncio.sleep(0)  # let the other connections have their turn
        except (OSError, asyncio.IncompleteReadError):
            pass
        finally:
            answer.cancel()
            counts.flooders_cut += 1
            counts.flooders_open -= 1
            writer.close()
        await asyncio.sleep(args.reconnect_delay)


async def crowd_member(args, counts):
    request = f"GET {ASK} HTTP/1.1\r\nHost: x\r\nUser-Agent: crowd\r\n\r\n".encode()
    source = (args.crowd_address, 0)
    while True:
        reader, writer = await connect(args, source)
        counts.crowd_open += 1
        try:
            while True:
                writer.write(request)
                await writer.drain()
                try:
                    status, closes = await read_reply_and_close(reader)
                except (OSError, asyncio.IncompleteReadError, ValueError, IndexError):
                    counts.crowd_lost += 1  # admitted, asked, and no reply
                    break
                if status == 200:
                    counts.crowd_answered += 1
                elif status == 503:
                    counts.crowd_refused += 1
                else:
                    counts.crowd_lost += 1
                if closes or status != 200:
                    break
        except OSError:
            counts.crowd_lost += 1
        finally:
            counts.crowd_open -= 1
            writer.close()
        await asyncio.sleep(args.reconnect_delay)


async def report(args, counts):
    while True:
        with open(args.status + ".new", "w") as status:
            status.write(counts.line())
        os.replace(args.status + ".new", args.status)
        await asyncio.sleep(0.2)


async def hold(args):
    counts = Counts()
    tasks = [asyncio.create_task(trickler(i, args, counts)) for i in range(args.tricklers)]
    tasks += [asyncio.create_task(idler(i, args, counts)) for i in range(args.idlers)]
    tasks += [asyncio.create_task(flooder(i, args, counts)) for i in range(args.flooders)]
    tasks += [asyncio.create_task(crowd_member(args, counts)) for _ in range(args.crowd)]
    if args.status:
        tasks.append(asyncio.create_task(report(args, counts)))
    stop = asyncio.Event()
    asyncio.get_running_loop().add_signal_handler(signal.SIGTERM, stop.set)
    asyncio.get_running_loop().add_signal_handler(signal.SIGINT, stop.set)
    try:
        await asyncio.wait_for(stop.wait(), args.duration if args.duration > 0 else None)
    except asyncio.TimeoutError:
        pass
    for task in tasks:
        task.cancel()
    print(counts.line(), end="")


def ask_once(host, port, target, timeout):
    """One question on a new connection as the game sends it: the time it
    took in milliseconds, and whether it was answered 200."""
    started = time.monotonic()
    answered = False
    try:
        with socket.create_connection((host, port), timeout=timeout) as s:
            s.sendall(f"GET {target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
            reply = b""
            while True:
                data = s.recv(65536)
                if not data:
                    break
                reply += data
        answered = reply.startswith(b"HTTP/1.1 200")
    except OSError:
        pass
    return (time.monotonic() - started) * 1000, answered


def summary(name, latencies, failures):
    latencies = sorted(latencies)
    p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))]
    return (f"{name}s={len(latencies)} failures={failures} p50_ms={latencies[len(latencies) // 2]:.1f} "
            f"p99_ms={p99:.1f} max_ms={latencies[-1]:.1f}")


def probe(args):
    """Questions (or submissions) in a row, each on a new connection as the
    game sends them; prints the latencies in milliseconds and the failures.
    With a reference server, each question to the server under test is
    followed by one to the reference, so both see the same machine."""
    ports = [args.port] + ([args.reference_port] if args.reference_port else [])
    latencies = {port: [] for port in ports}
    failures = {port: 0 for port in ports}
    give_up = time.monotonic() + args.probe_time_limit if args.probe_time_limit > 0 else None
    for i in range(args.probe):
        if give_up and time.monotonic() > give_up:
            break
        target = ASK if args.probe_kind == "ask" else (
            f"/highscores/rotarix/scoresubmitter.php?name=PROBE&score={i % 1000}&computer=M&gamename=tsaverage")
        for port in ports:
            took, answered = ask_once(args.host, port, target, args.probe_timeout)
            latencies[port].append(took)
            failures[port] += 0 if answered else 1
    line = summary(args.probe_kind, latencies[args.port], failures[args.port])
    if args.reference_port:
        line += " reference_" + summary(args.probe_kind, latencies[args.reference_port], failures[args.reference_port])
    print(line)


def blank_lines_then_ask(args):
    """Empty lines a piece at a time, then a question; after each piece it
    waits a moment for a reply. Prints the status and the bytes sent when
    the reply came."""
    piece = b"\r\n" * (args.blank_piece // 2)
    sent = 0
    status = "none"
    with socket.create_connection((args.host, args.port), timeout=10) as s:
        try:
            while sent < args.blank_lines_then_ask:
                s.sendall(piece)
                sent += len(piece)
                ready, _, _ = select.select([s], [], [], args.blank_wait)
                if ready:
                    break
            else:
                s.sendall(f"GET {ASK} HTTP/1.1\r\nHost: x\r\n\r\n".encode())
            reply = s.recv(4096)
            if reply.startswith(b"HTTP/1.1 "):
                status = reply.split(b" ")[1].decode()
        except OSError as error:
            status = f"error:{error.errno}"
    print(f"status={status} sent_bytes={sent}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--tricklers", type=int, default=40)
    parser.add_argument("--trickle-interval", type=float, default=4.0)
    parser.add_argument("--idlers", type=int, default=200)
    parser.add_argument("--idle-interval", type=float, default=0.0)
    parser.add_argument("--spread-addresses", action="store_true")
    parser.add_argument("--addresses", type=int, default=0, help="share this many source addresses")
    parser.add_argument("--flooders", type=int, default=0)
    parser.add_argument("--crowd", type=int, default=0)
    parser.add_argument("--crowd-address", default="127.2.0.1")
    parser.add_argument("--reconnect-delay", type=float, default=0.1)
    parser.add_argument("--status")
    parser.add_argument("--duration", type=float, default=0)
    parser.add_argument("--probe", type=int, default=0)
    parser.add_argument("--probe-kind", choices=["ask", "submit"], default="ask")
    parser.add_argument("--probe-timeout", type=float, default=10.0)
    parser.add_argument("--probe-time-limit", type=float, default=0, help="stop probing after this many seconds")
    parser.add_argument("--reference-port", type=int, default=0)
    parser.add_argument("--blank-lines-then-ask", type=int, default=0)
    parser.add_argument("--blank-piece", type=int, default=256 * 1024)
    parser.add_argument("--blank-wait", type=float, default=5.0)
    args = parser.parse_args()
    if args.probe:
        probe(args)
        return
    if args.blank_lines_then_ask:
        blank_lines_then_ask(args)
        return
    asyncio.run(hold(args))


if __name__ == "__main__":
    sys.exit(main())
