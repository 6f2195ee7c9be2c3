#!/usr/bin/env bash
# The Slurm recipe (docs/recipes/zoom_slurm.sh) on a one-node Slurm brought up
# here for the check: its job array draws the zoom's frames in chunks and its
# last job joins them into the video one orvi render --video makes. Where the
# node does not come up within a minute (no Slurm, or a machine that will not
# run its daemons), the check says so and is not run.
#   bash check_render_slurm.sh <path-to-orvi> <source-dir>
recipes=$(realpath "$2")/docs/recipes
source "$(dirname "$0")/render_checks.sh" "$1"
for tool in slurmctld slurmd sbatch sinfo; do
  command -v "$tool" > /dev/null || PATH=$PATH:/usr/sbin
  command -v "$tool" > /dev/null || { echo "note: $tool is missing (scripts/setup.sh installs slurm-wlm): not run"; exit 0; }
done

# A node of 4 processors on ports of its own, all of it in the work folder.
port=$((20000 + RANDOM % 20000))
mkdir -p slurm/state slurm/spool
cat > slurm/slurm.conf << EOF2
ClusterName=orvicheck
SlurmctldHost=localhost
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/none
CredType=cred/none
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
StateSaveLocation=$work/slurm/state
SlurmdSpoolDir=$work/slurm/spool
SlurmctldPidFile=$work/slurm/ctld.pid
SlurmdPidFile=$work/slurm/d.pid
SlurmctldLogFile=$work/slurm/ctld.log
SlurmdLogFile=$work/slurm/d.log
SlurmUser=$(id -un)
ReturnToService=2
MpiDefault=none
NodeName=localhost CPUs=4 State=UNKNOWN
PartitionName=main Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF2
export SLURM_CONF=$work/slurm/slurm.conf
slurmctld -D -f "$SLURM_CONF" > slurm/ctld.out 2>&1 &
ctld=$!
slurmd -D -f "$SLURM_CONF" > slurm/d.out 2>&1 &
node=$!
trap 'kill $ctld $node 2> /dev/null; wait $ctld $node 2> /dev/null; rm -rf "$work"' EXIT
up=0
for _ in $(seq 120); do
  sinfo -h -o %T 2> /dev/null | grep -q idle && { up=1; break; }
  sleep 0.5
done
[ "$up" = 1 ] || { echo "note: the one-node Slurm did not come up within a minute: not run"; exit 0; }

make_view
make_full
render full/Mand.prm --to view/Mand.prm --frames 20 --size 320x240 --count 256 --video one.mp4
ORVI=$orvi ORVI_RENDER_ARGS="--count 256" ORVI_WAIT=1 \
  timeout 120 bash "$recipes/zoom_slurm.sh" full/Mand.prm view/Mand.prm 20 320x240 shared.mp4 3 > recipe.log 2>&1 ||
  fail "the Slurm recipe failed: $(cat recipe.log shared.mp4.frames/*.log 2> /dev/null)"
[ "$(ls shared.mp4.frames/*.png 2> /dev/null | wc -l)" -eq 20 ] || fail "the Slurm recipe made $(ls shared.mp4.frames/*.png 2> /dev/null | wc -l) frames"
cmp -s shared.mp4 one.mp4 || fail "the Slurm recipe's video is not the one-process video"
finish
