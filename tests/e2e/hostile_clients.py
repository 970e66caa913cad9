#!/usr/bin/env python3
"""Clients that hold a score server's connections the way careless or
hostile clients do, for the end-to-end tests and the benchmark.

  tricklers   send a request one byte at a time, one byte every few seconds,
              and connect again whenever the server closes them;
  idlers      keep-alive clients: one ask, then the connection stays open,
              with a further ask every --idle-interval seconds (0: never).

With --spread-addresses every connection comes from its own loopback address
(127.1.x.y), so a limit per client address does not refuse them and what is
measured is whether they can starve the others.

The script writes "tricklers_open=N idlers_open=N idler_asks=N
idler_failures=N tricklers_cut=N" (tricklers_cut: requests the server cut
short) to --status a few times a second (a test waits for the
connections to be open there) and runs until it is ended with SIGTERM or
--duration has passed.

  hostile_clients.py --port P [--tricklers 40] [--idlers 200] ...
  hostile_clients.py --port P --probe N [--probe-kind ask|submit]
                                          # N in a row; prints latencies
"""
import argparse
import asyncio
import os
import signal
import socket
import sys
import time

ASK = "/highscores/rotarix/ishighscore.php?gamename=taaverage&submtdscore=5"


class Counts:
    def __init__(self):
        self.tricklers_open = 0
        self.idlers_open = 0
        self.idler_asks = 0
        self.idler_failures = 0
        self.tricklers_cut = 0

    def line(self):
        return (f"tricklers_open={self.tricklers_open} idlers_open={self.idlers_open} "
                f"idler_asks={self.idler_asks} idler_failures={self.idler_failures} "
                f"tricklers_cut={self.tricklers_cut}\n")


def source_address(index, spread):
    if not spread:
        return None
    return (f"127.1.{index // 250}.{index % 250 + 1}", 0)


async def open_connection(host, port, source):
    return await asyncio.open_connection(host, port, local_addr=source)


async def read_reply(reader):
    """Reads one HTTP reply with a Content-Length body; the status or None."""
    head = await reader.readuntil(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ")[1])
    length = 0
    for line in lines[1:]:
        name, _, value = line.partition(":")
        if name.strip().lower() == "content-length":
            length = int(value.strip())
    if length:
        await reader.readexactly(length)
    return status


async def trickler(index, args, counts):
    request = f"GET {ASK} HTTP/1.1\r\nHost: x\r\nUser-Agent: trickle\r\n\r\n".encode()
    while True:
        try:
            reader, writer = await open_connection(args.host, args.port, source_address(index, args.spread_addresses))
        except OSError:
            await asyncio.sleep(0.2)
            continue
        counts.tricklers_open += 1
        try:
            for byte in request:
                writer.write(bytes([byte]))
                await writer.drain()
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
            writer.close()
        await asyncio.sleep(0.1)


async def idler(index, args, counts):
    request = f"GET {ASK} HTTP/1.1\r\nHost: x\r\nUser-Agent: idle\r\n\r\n".encode()
    source = source_address(args.tricklers + index, args.spread_addresses)
    while True:
        try:
            reader, writer = await open_connection(args.host, args.port, source)
        except OSError:
            counts.idler_failures += 1
            await asyncio.sleep(0.2)
            continue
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


def probe(args):
    """Questions (or submissions) in a row, each on a new connection as the
    game sends them; prints the latencies in milliseconds and the failures."""
    latencies = []
    failures = 0
    give_up = time.monotonic() + args.probe_time_limit if args.probe_time_limit > 0 else None
    for i in range(args.probe):
        if give_up and time.monotonic() > give_up:
            break
        target = ASK if args.probe_kind == "ask" else (
            f"/highscores/rotarix/scoresubmitter.php?name=PROBE&score={i % 1000}&computer=M&gamename=tsaverage")
        started = time.monotonic()
        try:
            with socket.create_connection((args.host, args.port), timeout=args.probe_timeout) as s:
                s.sendall(f"GET {target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
                reply = b""
                while True:
                    data = s.recv(65536)
                    if not data:
                        break
                    reply += data
            if not reply.startswith(b"HTTP/1.1 200"):
                failures += 1
        except OSError:
            failures += 1
        latencies.append((time.monotonic() - started) * 1000)
    latencies.sort()
    p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))]
    print(f"{args.probe_kind}s={len(latencies)} failures={failures} p50_ms={latencies[len(latencies) // 2]:.1f} "
          f"p99_ms={p99:.1f} max_ms={latencies[-1]:.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--tricklers", type=int, default=40)
    parser.add_argument("--trickle-interval", type=float, default=4.0)
    parser.add_argument("--idlers", type=int, default=200)
    parser.add_argument("--idle-interval", type=float, default=0.0)
    parser.add_argument("--spread-addresses", action="store_true")
    parser.add_argument("--status")
    parser.add_argument("--duration", type=float, default=0)
    parser.add_argument("--probe", type=int, default=0)
    parser.add_argument("--probe-kind", choices=["ask", "submit"], default="ask")
    parser.add_argument("--probe-timeout", type=float, default=10.0)
    parser.add_argument("--probe-time-limit", type=float, default=0, help="stop probing after this many seconds")
    args = parser.parse_args()
    if args.probe:
        probe(args)
        return
    asyncio.run(hold(args))


if __name__ == "__main__":
    sys.exit(main())
