#!/usr/bin/env python3
"""Every JSON document rhymell-cli writes, checked against its schema in
docs/schemas/: a poem run, the poem count, the words file, a grammar run
with and without --trace, --count-outputs, --check and --symbols, each on
inputs that reach every kind of member.

usage: check-json-schemas.py SCHEMA_DIR RHYMELL_CLI
"""
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

schemas, cli = sys.argv[1], sys.argv[2]
failed = False

GRAMMAR = r'''{"origin": ["#[hero:#name#]story# [hero:POP]", "#nmae.capitalize# #x.cap#"],
  "story": "#hero.s# and #again#", "again": ["#name#", "end"], "name": ["ann", "bo"],
  "spare": [], "loop": "#loop#", "x": "\u00e9\u001b"}'''
COUNTED = '{"origin": ["#a# #a#", "#b#"], "a": ["1", "2"], "b": "#a#"}'
UNBOUNDED = '{"origin": ["#a#"], "a": ["x", "#a#"]}'


def check(schema_name, args, stdin=None):
    global failed
    with open(os.path.join(schemas, schema_name), encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    run = subprocess.run([cli] + args, input=stdin, capture_output=True, check=False)
    try:
        document = json.loads(run.stdout.decode("utf-8"))
        jsonschema.Draft202012Validator(schema).validate(document)
    except (ValueError, jsonschema.ValidationError) as error:
        failed = True
        print(f"FAIL: {schema_name} for {args}: {error}\n{run.stdout[:2000]!r}", file=sys.stderr)


with tempfile.TemporaryDirectory() as folder:
    def write(name, text):
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    grammar, counted, unbounded = write("g.json", GRAMMAR), write("c.json", COUNTED), write("u.json", UNBOUNDED)
    check("poems.schema.json", ["--count", "3", "--seed", "1", "--format", "json"])
    check("poems.schema.json", ["--count", "0", "--seed", "1", "--format", "json"])
    check("poem-count.schema.json", ["--count-outputs", "--format", "json"])
    check("words.schema.json", ["--dump-words"])
    for origin in ["origin", "story"]:
        check("grammar-run.schema.json", ["--grammar", grammar, "--origin", origin, "--count", "4", "--seed", "3",
                                          "--format", "json"])
        check("grammar-run.schema.json", ["--grammar", grammar, "--origin", origin, "--count", "4", "--seed", "3",
                                          "--format", "json", "--trace"])
    for path in [grammar, counted, unbounded]:
        check("count-outputs.schema.json", ["--grammar", path, "--count-outputs", "--format", "json"])
        check("check.schema.json", ["--check", path, "--format", "json"])
        check("symbols.schema.json", ["--symbols", path, "--format", "json"])
    check("check.schema.json", ["--check", grammar, "--origin", "nope", "--format", "json"])

sys.exit(1 if failed else 0)
