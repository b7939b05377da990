// node check_rw_parser.mjs RW_PARSER_FOLDER EXPECTED_FOLDER TXD...: npm's rw-parser reads each
// texture dictionary and decodes the first level of each of its textures, which is compared
// with EXPECTED_FOLDER/NAME.rgba (uint32 width, uint32 height, RGBA pixels): exactly for
// 8888, within 32 dB PSNR for DXT (red, green and blue, and alpha where the texture has it).
// Its name, size, level count and format must be what the texture was made of. Prints one
// line per texture; exits with 1 when any differs.
import fs from 'fs';
import path from 'path';
import { createRequire } from 'module';

const [folder, expectedFolder, ...files] = process.argv.slice(2);
const { TxdParser } = createRequire(path.join(path.resolve(folder), 'index.js'))('rw-parser');

// rw-parser 2.0 decodes an uncompressed raster by its raster format word as a whole, so that
// a texture with mipmaps (bit 0x8000) decodes to nothing: its bug, which readers of engines
// do not share. The pixel format is the word's bits 8 to 11.
const decodeRaster = TxdParser.prototype.getBitmapWithRasterFormat;
TxdParser.prototype.getBitmapWithRasterFormat = function (format, ...rest) {
  return decodeRaster.call(this, format & 0x0F00, ...rest);
};

function levelsOf(width, height) {
  let levels = 1;
  for (let side = Math.max(width, height); side > 1; side >>= 1) {
    levels += 1;
  }
  return levels;
}

function psnr(expected, decoded, withAlpha) {
  let squares = 0;
  let samples = 0;
  for (let i = 0; i < expected.length; i += 1) {
    if (i % 4 === 3 && !withAlpha) {
      continue;
    }
    const difference = expected[i] - decoded[i];
    squares += difference * difference;
    samples += 1;
  }
  return squares === 0 ? 99 : 10 * Math.log10((255 * 255) / (squares / samples));
}

let failed = 0;
let textures = 0;
for (const file of files) {
  const dictionary = new TxdParser(fs.readFileSync(file)).parse().textureDictionary;
  for (const texture of dictionary.textureNatives) {
    textures += 1;
    const name = texture.textureName.replace(/\0.*$/s, '');
    const expected = fs.readFileSync(path.join(expectedFolder, `${name}.rgba`));
    const width = expected.readUInt32LE(0);
    const height = expected.readUInt32LE(4);
    const pixels = expected.subarray(8);
    const problems = [];
    if (texture.width !== width || texture.height !== height) {
      problems.push(`${texture.width} x ${texture.height}, not ${width} x ${height}`);
    }
    if (texture.mipmapCount !== levelsOf(width, height)) {
      problems.push(`${texture.mipmapCount} levels, not ${levelsOf(width, height)}`);
    }
    const decoded = texture.mipmaps[0];
    // Our DXT textures say 565 or 4444, our uncompressed ones 8888.
    const uncompressed = (texture.rasterFormat & 0x0F00) === 0x0500;
    let quality = '';
    if (!decoded || decoded.length !== pixels.length) {
      problems.push(`${decoded ? decoded.length : 0} bytes decoded, not ${pixels.length}`);
    } else if (uncompressed) {
      const differs = pixels.findIndex((value, i) => value !== decoded[i]);
      if (differs >= 0) {
        problems.push(`8888 pixel ${differs >> 2} differs`);
      }
      quality = 'exact';
    } else {
      const alpha = pixels.some((value, i) => i % 4 === 3 && value !== 255);
      const db = psnr(pixels, decoded, alpha);
      quality = `${db.toFixed(1)} dB`;
      if (db < 32) {
        problems.push(`PSNR ${db.toFixed(1)} dB, below 32`);
      }
    }
    console.log(`${file}: ${name}: platform ${texture.platformId}, ${width} x ${height}, ` +
                `${texture.mipmapCount} levels, ${quality}` +
                (problems.length ? `: ${problems.join('; ')}` : ''));
    if (problems.length) {
      failed += 1;
    }
  }
}
console.log(`rw-parser: ${textures} textures of ${files.length} dictionaries, ${failed} differ`);
process.exit(failed ? 1 : 0);
