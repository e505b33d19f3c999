// Greys out, brightens, tints or cuts an interface graphic.
#pragma name QxCommon/UI/UISpecialEffect
#pragma depth off
uniform float _ImageSaturation = 1.0;
uniform float _ImageLight = 1.0;
uniform sampler2D _MultiplyTex;

vec4 Shade() {
  // The tint comes after the greying, so that a grey picture can be tinted.
  vec4 color = texture(_MainTex, vUv, -0.4) * vColor * texture(_MultiplyTex, vUv2);
  color.rgb = mix(vec3(Luminance(color.rgb)), color.rgb, _ImageSaturation);
  color *= Premultiply(_Color);
  return vec4(min(color.rgb * _ImageLight, color.a), color.a);
}
