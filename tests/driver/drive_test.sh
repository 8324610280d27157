#!/usr/bin/env bash
# The program around the scripted user: its folder, its output and its exit status.
set -eu
drive=$1
root=$(realpath "$(mktemp -d)")
trap 'rm -rf "$root"' EXIT
export HOME=$root XDG_CONFIG_HOME=$root/config
mkdir "$root/data"
cd "$root/data"

printf 'get CurrentDirectory\r\nshot main.png\r\n' >script.txt
[ "$("$drive" script.txt)" = "[value] $root/data" ]
[ -s main.png ]

status=0
echo ok | "$drive" >out.txt 2>error.txt || status=$?
[ "$status" = 2 ]
[ ! -s out.txt ]
[ "$(cat error.txt)" = "drive: line 1: ok: no form is open" ]
