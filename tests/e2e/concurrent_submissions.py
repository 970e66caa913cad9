#!/usr/bin/env python3
"""Several submitters send results to several score servers at once, as
players of one shared service would; then the tables the servers show are
held against the rules of a table of the 50 best.

Every submission has a name of its own, and its time of sending and of the
answer is recorded. Submissions that overlap in time may have been applied
in either order, so the model accepts any order that agrees with time:

  - a table holds min(50, stored) entries, best first;
  - it holds every stored result above its last, and none below;
  - equal results keep their order: one answered before another was sent
    ranks above it, and is not the one pushed out while the other stays;
  - "stored" was possible: fewer than 50 results at least as good had been
    stored before it was sent;
  - "not a high score" was right: 50 results at least as good had been
    stored by the time it was answered.

  concurrent_submissions.py --server URL --server URL [--submitters 6]
      [--per-submitter 60] [--games taeasy,tseasy] [--results 60] [--seed N]
Exit code 0 when every table agrees with the model; the reasons otherwise.
"""
import argparse
import html
import random
import re
import sys
import threading
import time
import urllib.error
import urllib.request

TITLES = {
    "taeasy": "Time attack <span>&middot; Easy",
    "taaverage": "Time attack <span>&middot; Average",
    "tahard": "Time attack <span>&middot; Hard",
    "tseasy": "Top score <span>&middot; Easy",
    "tsaverage": "Top score <span>&middot; Average",
    "tshard": "Top score <span>&middot; Hard",
}
TABLE_SIZE = 50


def letters(number, width=5):
    text = ""
    for _ in range(width):
        text = chr(ord("A") + number % 26) + text
        number //= 26
    return text


class Submission:
    def __init__(self, game, name, result):
        self.game, self.name, self.result = game, name, result
        self.start = self.end = 0.0
        self.answer = None


def get(url, timeout=30):
    try:
        with urllib.request.urlopen(url, timeout=timeout) as reply:
            return reply.status, reply.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode()


def submitter(index, args, servers, record):
    rng = random.Random(args.seed * 1000 + index)
    for j in range(args.per_submitter):
        game = args.games[rng.randrange(len(args.games))]
        submission = Submission(game, "S" + letters(index * 10000 + j), rng.randrange(args.results))
        server = servers[(index + j) % len(servers)]
        url = (f"{server}/highscores/rotarix/scoresubmitter.php?name={submission.name}"
               f"&score={submission.result}&computer=M&gamename={game}")
        submission.start = time.monotonic()
        try:
            status, body = get(url)
            submission.answer = f"{status} {body.strip()}"
        except OSError as error:
            submission.answer = f"error {error}"
        submission.end = time.monotonic()
        record.append(submission)


def page_tables(page):
    """{game: [names best first]} from the scores page."""
    tables = {}
    sections = page.split("<h2>")[1:]
    for game, title in TITLES.items():
        section = next((s for s in sections if s.startswith(title)), "")
        tables[game] = [html.unescape(name) for name in re.findall(r'<td class="name">([^<]*)</td>', section)]
    return tables


def settled_pages(servers, limit=20.0):
    """The page once every server shows the same one twice in a row."""
    deadline = time.monotonic() + limit
    previous = None
    while time.monotonic() < deadline:
        pages = [get(f"{server}/highscores/rotarix/")[1] for server in servers]
        if all(page == pages[0] for page in pages) and pages[0] == previous:
            return pages[0]
        previous = pages[0] if all(page == pages[0] for page in pages) else None
        time.sleep(0.3)
    raise SystemExit("the servers never showed the same page")


def check_table(game, submissions, final_names):
    problems = []
    by_name = {s.name: s for s in submissions}
    stored = [s for s in submissions if s.answer == "200 stored"]
    refused = [s for s in submissions if s.answer == "200 not a high score"]
    for s in submissions:
        if s not in stored and s not in refused:
            problems.append(f"{s.name} {s.result}: answered {s.answer!r}")
    final = [by_name.get(name) for name in final_names]
    if None in final:
        problems.append(f"names on the page that were never submitted: {final_names}")
        return problems
    if len(final) != min(TABLE_SIZE, len(stored)):
        problems.append(f"{len(final)} entries, but {len(stored)} results were stored")
    if any(s not in stored for s in final):
        problems.append("an entry that was not answered 'stored'")
    if any(a.result < b.result for a, b in zip(final, final[1:])):
        problems.append("entries out of order")
    if len(final) == TABLE_SIZE:
        last = final[-1].result
        for s in stored:
            if s.result > last and s not in final:
                problems.append(f"{s.name} {s.result} is missing: it beats the last entry {last}")
            if s.result < last and s in final:
                problems.append(f"{s.name} {s.result} is below the last entry {last}")
        for out in (s for s in stored if s.result == last and s not in final):
            for kept in (s for s in final if s.result == last):
                if out.end < kept.start:
                    problems.append(f"{out.name} was pushed out though it came before {kept.name}")
    position = {s.name: i for i, s in enumerate(final)}
    for a in final:
        for b in final:
            if a.result == b.result and position[a.name] < position[b.name] and b.end < a.start:
                problems.append(f"{a.name} ranks above {b.name}, which came before it with the same result")
    for s in stored:
        before = sum(1 for t in stored if t is not s and t.result >= s.result and t.end < s.start)
        if before >= TABLE_SIZE:
            problems.append(f"{s.name} {s.result} was stored after {before} results at least as good")
    for s in refused:
        possible = sum(1 for t in stored if t.result >= s.result and t.start < s.end)
        if possible < TABLE_SIZE:
            problems.append(f"{s.name} {s.result} was refused with only {possible} results at least as good")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--server", action="append", required=True)
    parser.add_argument("--submitters", type=int, default=6)
    parser.add_argument("--per-submitter", type=int, default=60)
    parser.add_argument("--games", default="taeasy,tseasy")
    parser.add_argument("--results", type=int, default=60)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    args.games = args.games.split(",")

    record = []
    threads = [threading.Thread(target=submitter, args=(i, args, args.server, record)) for i in range(args.submitters)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    tables = page_tables(settled_pages(args.server))
    failed = False
    for game in args.games:
        submissions = [s for s in record if s.game == game]
        stored = sum(1 for s in submissions if s.answer == "200 stored")
        problems = check_table(game, submissions, tables[game])
        print(f"{game}: {len(submissions)} submissions, {stored} stored, {len(tables[game])} entries shown"
              + ("" if not problems else f", {len(problems)} problems"))
        for problem in problems[:20]:
            print(f"  {problem}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
