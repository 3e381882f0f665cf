#!/usr/bin/env bash
# The bench table: builds the benchmarks in Release (build-bench/), runs each
# row of scripts/bench-table.txt beside its peer in the same run of their
# program, three times, and prints one line per row: its name, the ratio
# (median [min–max] over the runs), the goal, and "ok" or "off".
#   bash scripts/bench.sh [--quick] [--rows REGEX] [--coeurs LIST]
#     --quick       one run, short durations: a few seconds per row
#     --rows REGEX  only the rows whose name matches (Python's re.search)
#     --coeurs LIST the runs pinned to these cores (taskset's list: 2-5)
#   bash scripts/bench.sh --essai PROGRAM
#     what the test command runs for each benchmark program: every one of
#     its benchmarks once (one iteration), failing on an error, a crash, or
#     a row of the table that names a benchmark the program lacks.
# BENCH_BUILD_DIR chooses the build folder (build-bench by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/commun.sh

essai=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  [ "${args[i]}" = "--essai" ] && essai="${args[i + 1]:-}"
done

build=$(dossier_build "${BENCH_BUILD_DIR:-build-bench}")
if [ -z "$essai" ]; then
  if [ ! -f "$build/build.ninja" ]; then
    COMPILATEUR=()
    [ -z "${CXX:-}" ] && command -v clang++ >/dev/null && COMPILATEUR=(-DCMAKE_CXX_COMPILER=clang++)
    cmake -S . -B "$build" -G Ninja "${COMPILATEUR[@]}" -DCMAKE_BUILD_TYPE=Release -DQUORLIN_BENCHMARKS=ON \
          -DQUORLIN_TESTS=OFF >/dev/null
  fi
fi

exec python3 - "$build" "$RACINE/scripts/bench-table.txt" "$@" <<'PY'
import argparse, json, os, re, shlex, statistics, subprocess, sys, tempfile

build, table = sys.argv[1], sys.argv[2]
p = argparse.ArgumentParser(prog="bench.sh")
p.add_argument("--quick", action="store_true")
p.add_argument("--rows", default="")
p.add_argument("--coeurs", default="")
p.add_argument("--essai", default="")
a = p.parse_args(sys.argv[3:])

# A row: name | program (below the build folder) | ours | peer | goal.
# The goal: "≤ 2×" (our time over the peer's), "≥ 0.8×" (the peer's time
# over ours, a rate), "≥ 0.8× req/s" (our counter over the peer's).
rangs = []
with open(table, encoding="utf-8") as f:
    for n, ligne in enumerate(f, 1):
        ligne = ligne.split("#", 1)[0].strip()
        if not ligne:
            continue
        champs = [c.strip() for c in ligne.split("|")]
        m = re.fullmatch(r"(≤|≥)\s*([0-9.]+)\s*×\s*(\S*)", champs[4]) if len(champs) == 5 else None
        if not m:
            sys.exit(f"{table}:{n}: expected 'name | program | ours | peer | ≤ N× or ≥ N× [counter]'")
        rangs.append(dict(nom=champs[0], programme=champs[1], nous=champs[2], pair=champs[3], sens=m[1],
                          but=float(m[2]), compteur=m[3], texte_but=champs[4]))

# The fixed counts and durations a benchmark names ("/iterations:3",
# "/min_time:5.000", "/repeats:5") change with the short forms: left out
# when names are compared.
def sans_reglages(nom):
    return re.sub(r"/(iterations|min_time|repeats):[^/]*", "", nom)

def lancer(programme, filtre, env_sup, sortie_json, min_time=None):
    cmd = [programme, "--benchmark_out=" + sortie_json, "--benchmark_out_format=json"]
    if filtre:
        cmd.append("--benchmark_filter=" + filtre)
    if min_time is not None:
        cmd.append("--benchmark_min_time=" + min_time)
    if a.coeurs:
        cmd = ["taskset", "-c", a.coeurs] + cmd
    env = dict(os.environ, **env_sup)
    journal = sortie_json + ".log"
    with open(journal, "w") as j:
        statut = subprocess.call(cmd, cwd=os.path.dirname(programme), env=env, stdout=j, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL)
    resultats = {}
    try:
        with open(sortie_json) as f:
            for b in json.load(f).get("benchmarks", []):
                if b.get("run_type", "iteration") == "iteration":
                    resultats.setdefault(sans_reglages(b["name"]), []).append(b)
    except (OSError, ValueError):
        pass
    return statut, resultats, journal

if a.essai:
    programme = os.path.abspath(a.essai)
    with tempfile.TemporaryDirectory() as d:
        statut, resultats, journal = lancer(programme, "", {"QUORLIN_BENCH_UNE_ITERATION": "1"},
                                            os.path.join(d, "essai.json"), "0.000001")
        sys.stdout.write(open(journal, errors="replace").read())
    fautes = [] if statut == 0 else [f"exit status {statut}"]
    for nom, runs in resultats.items():
        for b in runs:
            if b.get("error_occurred"):
                fautes.append(f"{b['name']}: {b.get('error_message', 'error')}")
    base = os.path.basename(programme)
    for r in rangs:
        if os.path.basename(r["programme"]) != base:
            continue
        for cote in ("nous", "pair"):
            if sans_reglages(r[cote]) not in resultats:
                fautes.append(f"row {r['nom']}: no benchmark {r[cote]}")
    if not resultats:
        fautes.append("no benchmark ran")
    for f in fautes:
        print("bench: " + f)
    sys.exit(1 if fautes else 0)

choisis = [r for r in rangs if re.search(a.rows, r["nom"])]
if not choisis:
    sys.exit("no row matches " + a.rows)
programmes = []
for r in choisis:
    if r["programme"] not in programmes:
        programmes.append(r["programme"])
cibles = [os.path.basename(x) for x in programmes]
print("Building " + " ".join(cibles), flush=True)
if subprocess.call(["cmake", "--build", build, "--target"] + cibles, stdout=subprocess.DEVNULL) != 0:
    subprocess.call(["cmake", "--build", build, "--target"] + cibles)
    sys.exit("the build failed")

runs = 1 if a.quick else 3
env_sup = {"QUORLIN_BENCH_RAPIDE": "1"} if a.quick else {}
min_time = "0.05" if a.quick else None
dossier = os.path.join(build, "bench-runs")
os.makedirs(dossier, exist_ok=True)
mesures = {}  # (row name, run) -> ratio or error text

def temps(b):
    facteur = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
    return b["real_time"] * facteur

for programme in programmes:
    rangs_p = [r for r in choisis if r["programme"] == programme]
    noms = []
    for r in rangs_p:
        for n in (r["nous"], r["pair"]):
            if n not in noms:
                noms.append(n)
    reglages = "(/(iterations|min_time|repeats):[^/]*)*"
    filtre = "^(" + "|".join("/".join(re.escape(x) + reglages for x in sans_reglages(n).split("/"))
                             for n in noms) + ")$"
    chemin = os.path.join(build, programme)
    for run in range(runs):
        sortie = os.path.join(dossier, f"{os.path.basename(programme)}-{run + 1}.json")
        statut, resultats, journal = lancer(chemin, filtre, env_sup, sortie, min_time)
        for r in rangs_p:
            nous = resultats.get(sans_reglages(r["nous"]), [None])[0]
            pair = resultats.get(sans_reglages(r["pair"]), [None])[0]
            faute = None
            for b, cote in ((nous, r["nous"]), (pair, r["pair"])):
                if b is None:
                    faute = faute or f"{cote} did not run (status {statut}, {journal})"
                elif b.get("error_occurred"):
                    faute = faute or f"{cote}: {b.get('error_message', 'error')}"
            if faute is None:
                try:
                    if r["compteur"]:
                        ratio = float(nous[r["compteur"]]) / float(pair[r["compteur"]])
                    elif r["sens"] == "≤":
                        ratio = temps(nous) / temps(pair)
                    else:
                        ratio = temps(pair) / temps(nous)
                except (KeyError, ZeroDivisionError, ValueError) as e:
                    faute = f"no measure ({e})"
            mesures[(r["nom"], run)] = faute if faute else ratio

largeur = max(len(r["nom"]) for r in choisis)
lb = max(len(r["texte_but"]) for r in choisis)
print(f"{'row':<{largeur}}  {'ours ÷ peer':<24}  {'goal':<{lb}}  verdict")
for r in choisis:
    valeurs = [mesures.get((r["nom"], i)) for i in range(runs)]
    fautes = [v for v in valeurs if isinstance(v, str)]
    if fautes:
        print(f"{r['nom']:<{largeur}}  {'—':<24}  {r['texte_but']:<{lb}}  error: {fautes[0]}")
        continue
    med = statistics.median(valeurs)
    texte = f"{med:.2f}× [{min(valeurs):.2f}–{max(valeurs):.2f}]"
    bon = med <= r["but"] if r["sens"] == "≤" else med >= r["but"]
    print(f"{r['nom']:<{largeur}}  {texte:<24}  {r['texte_but']:<{lb}}  {'ok' if bon else 'off'}")
PY
