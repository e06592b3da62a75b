/*
 * Decides from an Accept-Encoding header whether gzip may be used, and compresses a reply body.
 * aceptaGzip splits the header on commas and checks each coding's name and, through pesoCero, its
 * q parameter. comprimirGzip runs zlib's deflate over the body in 1 MiB pieces.
 */
#include "GzipReply.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vd::tunnel {

namespace {

std::string_view recortado(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool igualSinMayusculas(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "q=0", "q=0.0", "q=0.000": the coding is refused.
bool pesoCero(std::string_view parametros) {
  // Only the first q parameter decides. "q=0.5" is not zero because of its 5, and an empty "q=" is
  // not zero either.
  while (!parametros.empty()) {
    const size_t fin = parametros.find(';');
    const std::string_view p = recortado(parametros.substr(0, fin));
    if (p.size() >= 2 && (p[0] == 'q' || p[0] == 'Q') && p[1] == '=') {
      const std::string_view v = recortado(p.substr(2));
      return !v.empty() && v.find_first_not_of("0.") == std::string_view::npos;
    }
    if (fin == std::string_view::npos) break;
    parametros.remove_prefix(fin + 1);
  }
  return false;
}

}  // namespace

// Accept-Encoding -> coding [";" params] ("," coding [";" params])*
bool aceptaGzip(std::string_view acceptEncoding) {
  while (!acceptEncoding.empty()) {
    const size_t coma = acceptEncoding.find(',');
    const std::string_view item = acceptEncoding.substr(0, coma);
    const size_t puntoYComa = item.find(';');
    const std::string_view coding = recortado(item.substr(0, puntoYComa));
    const std::string_view parametros =
        puntoYComa == std::string_view::npos ? std::string_view() : item.substr(puntoYComa + 1);
    // "GZIP" and "*" count too. "br, gzip;q=0" gives false, "gzip;q=0.8" gives true, and "*;q=0,
    // gzip" gives true at its second item.
    if ((igualSinMayusculas(coding, "gzip") || coding == "*") && !pesoCero(parametros)) return true;
    if (coma == std::string_view::npos) break;
    acceptEncoding.remove_prefix(coma + 1);
  }
  return false;
}

std::string comprimirGzip(std::string_view cuerpo) {
  // Zero-initialising the stream leaves zalloc, zfree and opaque null, which makes zlib use its
  // default allocator. The arguments ask for level 1 and memory level 8.
  z_stream z{};
  // 15 + 16: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("zlib: deflateInit2");
  // zlib counts in 32 bits: the body goes in by pieces, and comes out by pieces.
  constexpr size_t kTrozo = size_t(1) << 20;
  std::string salida;
  size_t entrada = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    // A new piece of input is handed over only once zlib has taken all of the previous one.
    if (z.avail_in == 0 && entrada < cuerpo.size()) {
      const size_t n = std::min(cuerpo.size() - entrada, kTrozo);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(cuerpo.data() + entrada));
      z.avail_in = static_cast<uInt>(n);
      entrada += n;
    }
    const size_t antes = salida.size();
    // The output grows by one piece each round and is then cut back to the bytes deflate actually
    // wrote.
    salida.resize(antes + kTrozo);
    z.next_out = reinterpret_cast<Bytef*>(salida.data() + antes);
    z.avail_out = static_cast<uInt>(kTrozo);
    // Z_FINISH is asked for only once all the input has been handed over, and the loop keeps
    // calling until deflate returns Z_STREAM_END.
    rc = deflate(&z, entrada == cuerpo.size() ? Z_FINISH : Z_NO_FLUSH);
    salida.resize(antes + kTrozo - z.avail_out);
    // Z_BUF_ERROR only means no progress was possible this round. The loop goes on with fresh
    // output room.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      deflateEnd(&z);
      throw std::runtime_error("zlib: deflate");
    }
  }
  deflateEnd(&z);
  return salida;
}

}  // namespace vd::tunnel
