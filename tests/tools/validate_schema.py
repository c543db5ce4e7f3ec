"""Validates JSON files against a JSON Schema with python3-jsonschema.

usage: validate_schema.py SCHEMA FILE...
Prints one line per file that does not validate; exits 0 when all do, 1 when one does not, 3 when the
jsonschema module is missing (the caller skips).
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    sys.exit(3)

with open(sys.argv[1], encoding="utf-8") as schema_file:
    schema = json.load(schema_file)
jsonschema.Draft7Validator.check_schema(schema)
validator = jsonschema.Draft7Validator(schema)
failed = False
for name in sys.argv[2:]:
    with open(name, encoding="utf-8") as scene_file:
        scene = json.load(scene_file)
    for error in validator.iter_errors(scene):
        print(f"{name}: /{'/'.join(str(part) for part in error.absolute_path)}: {error.message}")
        failed = True
sys.exit(1 if failed else 0)
