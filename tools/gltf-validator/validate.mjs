// Validates one glTF or GLB file with the Khronos validator.
// Usage: node validate.mjs FILE
// Prints a summary line, then every error and warning; exits 1 when the report has errors (or the file
// cannot be read), 0 otherwise. Infos and hints are counted but not listed: empty nodes are expected.
import validator from 'gltf-validator';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const file = process.argv[2];
if (!file) {
    console.error('usage: node validate.mjs FILE.glb');
    process.exit(2);
}

// External buffers and images are resolved beside the file, so a .gltf with a .bin validates too.
function loadExternal(uri) {
    return readFile(path.resolve(path.dirname(file), decodeURIComponent(uri))).then((data) => new Uint8Array(data));
}

try {
    const bytes = new Uint8Array(await readFile(file));
    const report = await validator.validateBytes(bytes, {
        uri: path.basename(file),
        maxIssues: 0, // every issue: a truncated report could hide the one that matters
        writeTimestamp: false,
        externalResourceFunction: loadExternal,
    });
    const { numErrors, numWarnings, numInfos, numHints, messages } = report.issues;
    console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings, ${numInfos} infos, ${numHints} hints ` +
                `(validator ${report.validatorVersion})`);
    for (const m of messages.filter((m) => m.severity <= 1)) {
        const kind = m.severity === 0 ? 'error' : 'warning';
        console.log(`  ${kind} ${m.code} at ${m.pointer ?? m.offset ?? '?'}: ${m.message}`);
    }
    process.exit(numErrors > 0 ? 1 : 0);
} catch (e) {
    console.error(`${file}: cannot validate: ${e.message ?? e}`);
    process.exit(1);
}
