{"type": "Shader", "name": "Hidden/Overdraw/Opaque", "renderQueue": 2000, "passes": ["Overdraw"],
 "properties": [{"name": "_OverdrawColor", "kind": "Color", "default": [0.1, 0.04, 0.02, 0]}]}
