#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The board on PostgreSQL with a synchronous standby under Patroni (and one
etcd), all on loopback, as a keeper would run them: clients submit while the
primary's Patroni and postmaster are killed with SIGKILL. Afterwards every
acknowledged entry is on the new primary, writes came back within 30 s
without restarting the board, and /healthz told the truth in between.

Everything here is started by this script and stopped by it; PostgreSQL
refuses to run as root, so as root etcd and Patroni run as nobody.
Usage: failover.py QUILLORN_BOARD BOARD_CODES [--seconds S] [--clients N]
Prints the figures and the timeline as one line of JSON."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

from board_process import Board, code_of, free_ports, request, stored_codes, submissions

WAIT = 10          # seconds, for any one answer
READY = 90         # seconds, for the cluster to have a leader and a sync standby
RESUME = 30        # seconds, from the kill to a write on the new primary
BIN_DIR = next((f"/usr/lib/postgresql/{v}/bin" for v in sorted(os.listdir("/usr/lib/postgresql"),
                                                                 reverse=True)
                if os.path.exists(f"/usr/lib/postgresql/{v}/bin/initdb")), None) \
    if os.path.isdir("/usr/lib/postgresql") else None


def as_owner():
    return (["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"]
            if os.geteuid() == 0 else [])


def own(path):
    if os.geteuid() == 0:
        shutil.chown(path, "nobody", "nogroup")


NODE = """scope: quillorn
name: {name}
log:
  level: WARNING
restapi:
  listen: 127.0.0.1:{rest}
  connect_address: 127.0.0.1:{rest}
etcd3:
  hosts: 127.0.0.1:{etcd}
bootstrap:
  dcs:
    ttl: 10
    loop_wait: 2
    retry_timeout: 5
    maximum_lag_on_failover: 0
    synchronous_mode: true
    postgresql:
      use_pg_rewind: false
      parameters:
        synchronous_commit: 'on'
        max_connections: 200
        wal_level: replica
        hot_standby: 'on'
  initdb:
    - encoding: UTF8
    - locale: C.UTF-8
  pg_hba:
    - local all all trust
    - host all all 127.0.0.1/32 trust
    - local replication all trust
    - host replication all 127.0.0.1/32 trust
postgresql:
  listen: 127.0.0.1:{port}
  connect_address: 127.0.0.1:{port}
  data_dir: {dir}/data
  bin_dir: {bin_dir}
  pgpass: {dir}/pgpass
  authentication:
    replication: {{username: replicator, password: replicator}}
    superuser: {{username: board, password: board}}
    rewind: {{username: rewinder, password: rewinder}}
  parameters:
    unix_socket_directories: '{dir}'
    shared_buffers: 32MB
"""


class Cluster:
    """One etcd and two Patroni nodes, each a PostgreSQL server."""

    def __init__(self, work):
        self.work = work
        self.etcd_port, peer, r1, r2, p1, p2 = free_ports(6)
        self.nodes = []
        env = dict(os.environ, HOME=work)
        etcd_dir = os.path.join(work, "etcd")
        os.mkdir(etcd_dir, 0o700)
        own(etcd_dir)
        self.etcd = subprocess.Popen(
            as_owner() + ["etcd", "--name", "e1", "--data-dir", etcd_dir,
                          "--listen-client-urls", f"http://127.0.0.1:{self.etcd_port}",
                          "--advertise-client-urls", f"http://127.0.0.1:{self.etcd_port}",
                          "--listen-peer-urls", f"http://127.0.0.1:{peer}",
                          "--initial-advertise-peer-urls", f"http://127.0.0.1:{peer}",
                          "--initial-cluster", f"e1=http://127.0.0.1:{peer}"],
            stdout=open(os.path.join(work, "etcd.log"), "w"), stderr=subprocess.STDOUT, env=env)
        for name, rest, port in (("n1", r1, p1), ("n2", r2, p2)):
            d = os.path.join(work, name)
            os.mkdir(d, 0o700)
            own(d)
            conf = os.path.join(work, name + ".yml")
            with open(conf, "w") as f:
                f.write(NODE.format(name=name, rest=rest, etcd=self.etcd_port, port=port, dir=d,
                                    bin_dir=BIN_DIR))
            self.nodes.append({"name": name, "rest": rest, "port": port, "dir": d, "conf": conf})
        for n in self.nodes:
            self.start_node(n, env)
            # The second bootstraps from the first, once it leads.
            if n is self.nodes[0]:
                self.wait(lambda: self.leader() is not None, READY, "a leader")

    def start_node(self, n, env):
        n["proc"] = subprocess.Popen(as_owner() + ["patroni", n["conf"]],
                                     stdout=open(os.path.join(self.work, n["name"] + ".log"), "w"),
                                     stderr=subprocess.STDOUT, env=env)

    def state(self):
        """Each member's role and state, as the first API that answers says."""
        for n in self.nodes:
            if n.get("killed"):
                continue
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{n['rest']}/cluster", timeout=2) as r:
                    return json.load(r).get("members", [])
            except OSError:
                continue
        return []

    def leader(self):
        for m in self.state():
            if m.get("role") in ("leader", "master") and m.get("state") == "running":
                return next(n for n in self.nodes if n["name"] == m["name"])
        return None

    def sync_standby(self):
        return any(m.get("role") == "sync_standby" and m.get("state") in ("running", "streaming")
                   for m in self.state())

    def wait(self, ready, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if ready():
                return
            for p in [self.etcd] + [n["proc"] for n in self.nodes if "proc" in n]:
                if p.poll() is not None and not any(n.get("killed") for n in self.nodes):
                    raise RuntimeError(f"a cluster process ended while waiting for {what}: " +
                                       self.logs())
            time.sleep(0.2)
        raise RuntimeError(f"no {what} after {seconds} s: " + self.logs())

    def logs(self):
        out = []
        for name in ["etcd"] + [n["name"] for n in self.nodes]:
            try:
                with open(os.path.join(self.work, name + ".log")) as f:
                    out.append(f"--- {name}\n" + f.read()[-1500:])
            except OSError:
                pass
        return "\n".join(out)

    def is_primary(self, n):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{n['rest']}/primary", timeout=1) as r:
                return r.status == 200
        except OSError:
            return False

    def postmaster(self, n):
        with open(os.path.join(n["dir"], "data", "postmaster.pid")) as f:
            return int(f.readline())

    def kill(self, n):
        """SIGKILL to the node's Patroni and its postmaster, the processes
        themselves: killing only the postmaster is no failover, as Patroni
        starts it again."""
        postmaster = self.postmaster(n)
        n["killed"] = True
        n["proc"].kill()
        os.kill(postmaster, 9)
        n["proc"].wait()

    def stop(self):
        for n in self.nodes:
            p = n.get("proc")
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(30)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
            # A postmaster whose Patroni was killed is stopped here.
            try:
                pid = self.postmaster(n)
                os.kill(pid, 9)
            except (OSError, ValueError):
                pass
        if self.etcd.poll() is None:
            self.etcd.terminate()
            self.etcd.wait()

    def address(self):
        hosts = ",".join(f"127.0.0.1:{n['port']}" for n in self.nodes)
        return f"postgresql://board@{hosts}/postgres?target_session_attrs=read-write"


class Client(threading.Thread):
    """Submits its codes one after another; a submission that fails is tried
    again, as a person would, until it is taken or the run ends."""

    def __init__(self, port, bodies, stop):
        super().__init__()
        self.port, self.bodies, self.stop = port, bodies, stop
        self.acknowledged = []  # (time sent, time answered, code)
        self.failed = []        # (time, status)

    def run(self):
        for body in self.bodies:
            while not self.stop.is_set():
                sent = time.monotonic()
                status, _, _ = request(self.port, "POST", "/api/submit", body, timeout=WAIT)
                if status == 201:
                    self.acknowledged.append((sent, time.monotonic(), code_of(body)))
                    break
                if status == 409:  # stored by a try whose answer was lost
                    break
                self.failed.append((time.monotonic(), status))
                time.sleep(0.2)
            if self.stop.is_set():
                return


class Health(threading.Thread):
    """/healthz every 100 ms: the changes, with their times."""

    def __init__(self, port, stop):
        super().__init__()
        self.port, self.stop, self.changes = port, stop, []

    def run(self):
        last = None
        while not self.stop.is_set():
            status, text, _ = request(self.port, "GET", "/healthz", timeout=WAIT)
            if status != last:
                self.changes.append((time.monotonic(), status, text.decode(errors="replace")[:120]))
                last = status
            time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("board")
    parser.add_argument("codes")
    parser.add_argument("--seconds", type=float, default=6, help="of load before the kill")
    parser.add_argument("--clients", type=int, default=16)
    args = parser.parse_args()
    for tool in ("etcd", "patroni", "setpriv"):
        if not shutil.which(tool):
            sys.exit(f"failover: {tool} is missing (apt-get install patroni etcd-server)")
    if not BIN_DIR:
        sys.exit("failover: PostgreSQL is missing (apt-get install postgresql)")

    work = tempfile.mkdtemp(prefix="quillorn-failover-")
    os.chmod(work, 0o755)
    cluster, board, stop = None, None, threading.Event()
    threads = []
    try:
        began = time.monotonic()
        cluster = Cluster(work)
        cluster.wait(cluster.sync_standby, READY, "synchronous standby")
        ready = time.monotonic() - began
        database = cluster.address()
        board = Board(args.board, database)
        port = board.port

        per_client = int((args.seconds + RESUME + 20) * 150)
        bodies = submissions(args.codes, args.clients * per_client, 700000, score=90,
                             seconds=400)
        health = Health(port, stop)
        clients = [Client(port, bodies[i * per_client:(i + 1) * per_client], stop)
                   for i in range(args.clients)]
        threads = [health] + clients
        for t in threads:
            t.start()
        time.sleep(args.seconds)
        old = cluster.leader()
        killed = time.monotonic()
        cluster.kill(old)
        # Until a write is acknowledged that was sent after the kill, and a
        # few seconds of writes on the new primary beyond it.
        deadline = killed + RESUME + 10
        resumed, promoted = None, None
        other = next(n for n in cluster.nodes if n is not old)
        # A backend of the killed postmaster may finish a commit the standby
        # already has; what is sent after the promotion is the new primary's.
        while time.monotonic() < deadline and resumed is None:
            time.sleep(0.1)
            if promoted is None and cluster.is_primary(other):
                promoted = time.monotonic()
            if promoted is None:
                continue
            after = [a for c in clients for a in list(c.acknowledged) if a[0] > promoted]
            if after:
                resumed = min(a[1] for a in after)
        time.sleep(3)
        stop.set()
        for t in threads:
            t.join()
        new = cluster.leader()
        board_alive = board.running()
        final_health = request(port, "GET", "/healthz", timeout=WAIT)[0]
        board_errors = board.errors().splitlines()

        acknowledged = [a[2] for c in clients for a in c.acknowledged]
        stored = stored_codes(args.board, database)
        lost = sorted(set(acknowledged) - set(stored))
        rel = lambda t: round(t - killed, 2)  # noqa: E731
        changes = [(rel(t), s, text) for t, s, text in health.changes if t > killed - 1]
        down = next((t for t, s, _ in changes if t >= 0 and s != 200), None)
        up = next((t for t, s, _ in changes if down is not None and t > down and s == 200), None)
        # Acknowledged while /healthz said the database was away, away from the
        # edges of that window (a probe runs at most once a second).
        inside = [a for c in clients for a in c.acknowledged
                  if down is not None and up is not None and down + 1.5 < rel(a[1]) < up - 1.5]
        figures = {
            "cluster_ready_s": round(ready, 1),
            "killed": old["name"] if old else None,
            "new_primary": new["name"] if new else None,
            "acknowledged": len(acknowledged),
            "acknowledged_after_kill": sum(1 for c in clients for a in c.acknowledged
                                           if a[0] > killed),
            "lost": len(lost),
            "stored": len(stored),
            "failed_tries": sum(len(c.failed) for c in clients),
            "timeline_s": {
                "kill": 0.0,
                "health": changes,
                "standby_promoted": rel(promoted) if promoted else None,
                "first_write_after_kill": rel(resumed) if resumed else None,
            },
            "board_restarted": not board_alive,
            "final_health": final_health,
            "board_errors": [e.strip() for e in board_errors[:30]],
        }
        print(json.dumps(figures))
        problems = []
        if lost:
            problems.append(f"{len(lost)} acknowledged entries missing, e.g. {lost[0]}")
        if resumed is None or resumed - killed > RESUME:
            problems.append(f"no write on the new primary within {RESUME} s of the kill")
        if promoted is None:
            problems.append("the standby was not promoted")
        if not board_alive:
            problems.append("the board ended")
        if new is None or old is None or new["name"] == old["name"]:
            problems.append("no new primary")
        if down is None or down > 5:
            problems.append("/healthz did not turn to 503 within 5 s of the kill")
        if up is None or final_health != 200:
            problems.append("/healthz did not come back to 200")
        if inside:
            problems.append(f"{len(inside)} submissions acknowledged while /healthz said 503")
        noise = [e for e in board_errors if not e.startswith("quillorn-board: ")]
        if noise:
            problems.append(f"{len(noise)} lines on standard error not the board's own: {noise[:3]}")
        if len(acknowledged) < 100:
            problems.append(f"only {len(acknowledged)} submissions acknowledged")
        if problems:
            sys.exit("failover: " + "; ".join(problems))
        return 0
    except RuntimeError as e:
        sys.exit(f"failover: {e}")
    finally:
        stop.set()
        for t in threads:
            t.join(WAIT + 5)
        if board:
            board.stop()
        if cluster:
            cluster.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
